// TForm1 as a Win32 window: its window class, its controls made from the
// stored layout, the window procedure that hands each message to a short
// handler, and the keyboard and focus as in a dialog. What the buttons do
// is in Unit1.cpp.
#include "Unit1.h"

#include "AnsiText.h"
#include "FormLayout.h"
#include "Resources.h"
#include "TextBox.h"
#include "messages.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

using namespace kelvadrin;
using namespace kelvadrin::win;

namespace {

constexpr wchar_t form_class[] = L"TForm1";

void register_form_class(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, form_class, &existing))
        return;
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = procedure;
    form.hInstance = instance;
    form.hIcon
        = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_KELVADRIN), IMAGE_ICON, 32, 32, 0));
    form.hIconSm
        = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_KELVADRIN), IMAGE_ICON, 16, 16, 0));
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    form.lpszClassName = form_class;
    if (!RegisterClassExW(&form))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "RegisterClassExW");
}

// Which member holds the control of each id.
struct FormControl {
    int id;
    HWND TForm1::*control;
};

const FormControl form_controls[] = {
    {IDC_BUTTON1, &TForm1::Button1},
    {IDC_BUTTON2, &TForm1::Button2},
    {IDC_EDIT1, &TForm1::Edit1},
    {IDC_EDIT2, &TForm1::Edit2},
    {IDC_LABEL1, &TForm1::Label1},
    {IDC_LABEL2, &TForm1::Label2},
    {IDC_EDIT3, &TForm1::Edit3},
    {IDC_LABEL3, &TForm1::Label3},
    {IDC_MEMO1, &TForm1::Memo1},
    {IDC_EDIT4, &TForm1::Edit4},
    {IDC_EDIT5, &TForm1::Edit5},
    {IDC_EDIT6, &TForm1::Edit6},
    {IDC_MEMO2, &TForm1::Memo2},
    {IDC_BUTTON3, &TForm1::Button3},
    {IDC_CHECKBOX1, &TForm1::CheckBox1},
    {IDC_LABEL4, &TForm1::Label4},
    {IDC_EDIT7, &TForm1::Edit7},
    {IDC_LABEL5, &TForm1::Label5},
    {IDC_EDIT8, &TForm1::Edit8},
    {IDC_LABEL6, &TForm1::Label6},
    {IDC_EDIT9, &TForm1::Edit9},
    {IDC_LABEL7, &TForm1::Label7},
    {IDC_EDIT10, &TForm1::Edit10},
    {IDC_CHECKBOX2, &TForm1::CheckBox2},
};

} // namespace

TForm1::TForm1()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    register_form_class(instance, window_procedure);
    accelerators_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    const int dpi = screen_dpi();
    CreateWindowExW(0, form_class, L"Kelvadrin", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, stored_position.x,
        stored_position.y, scaled(stored_outer_size.cx, dpi), scaled(stored_outer_size.cy, dpi), nullptr,
        nullptr, instance, this);
    if (window_ == nullptr) {
        if (create_failure_)
            std::rethrow_exception(create_failure_);
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
    }
}

TForm1::~TForm1()
{
    if (window_ != nullptr)
        DestroyWindow(window_);
}

void TForm1::show(int show_command)
{
    ShowWindow(window_, show_command);
    UpdateWindow(window_);
}

bool TForm1::translate(MSG& message)
{
    if (accelerators_ != nullptr && TranslateAcceleratorW(window_, accelerators_, &message))
        return true;
    // Users select a whole script to replace it.
    if (IsChild(window_, message.hwnd) && select_all_on_ctrl_a(message))
        return true;
    // A box among a dialog's controls closes its parent on Escape; this
    // window stays open and the key does nothing.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && IsChild(window_, message.hwnd))
        return true;
    return IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK TForm1::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        // The controls are gone by now, and with them the last user of the font.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        DeleteObject(std::exchange(form->font_, nullptr));
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return form->handle_message(message, wparam, lparam);
}

// Failures inside a handler never cross the system's frames of the window
// procedure: they end the handler and go to the error display.
template <class Handler> void TForm1::guarded(Handler handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& failure) {
        report(from_ansi(failure_message(failure)));
    }
}

LRESULT TForm1::handle_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        return on_create() ? 0 : -1;
    case WM_COMMAND:
        guarded([&] { on_command(LOWORD(wparam)); });
        return 0;
    case WM_DROPFILES:
        guarded([&] { on_drop_files(reinterpret_cast<HDROP>(wparam)); });
        return 0;
    case open_named_script:
        guarded([&] { open_script(std::exchange(named_script_, {})); });
        return 0;
    case WM_ACTIVATE:
        on_activate(wparam);
        return 0;
    case WM_NEXTDLGCTL:
        on_next_control(wparam, lparam);
        return 0;
    case WM_SIZE:
        scroller_.update(window_);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lparam == 0) // the form's own bars, not a control's
            scroller_.scroll(window_, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wparam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

bool TForm1::on_create() noexcept
{
    try {
        create_controls();
    } catch (...) {
        create_failure_ = std::current_exception();
        return false;
    }
    DragAcceptFiles(window_, TRUE);
    focused_ = Button1;
    return true;
}

void TForm1::create_controls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const int dpi = screen_dpi();
    font_ = create_stored_font(dpi);
    SIZE extent{};
    for (const ControlLayout& control : stored_layout()) {
        const RECT& at = control.bounds;
        const HWND made = CreateWindowExW(control.sunken ? WS_EX_CLIENTEDGE : 0, control.window_class,
            control.text, WS_CHILD | control.style, scaled(at.left, dpi), scaled(at.top, dpi),
            scaled(at.right - at.left, dpi), scaled(at.bottom - at.top, dpi), window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance, nullptr);
        if (made == nullptr)
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                "CreateWindowExW (control " + std::to_string(control.id) + ")");
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (control.style & WS_VISIBLE)
            extent = {std::max<LONG>(extent.cx, scaled(at.right, dpi)),
                std::max<LONG>(extent.cy, scaled(at.bottom, dpi))};
    }
    for (const FormControl& control : form_controls)
        this->*control.control = GetDlgItem(window_, control.id);
    for (const HWND label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7})
        fit_to_text(label);
    // Neither the fields nor the boxes have a length limit of their own.
    for (const HWND edit :
        {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Memo1, Memo2})
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    scroller_.set_extent(extent);
}

// The focus goes where it was when the user comes back to the window.
void TForm1::on_activate(WPARAM state)
{
    if (LOWORD(state) == WA_INACTIVE) {
        if (const HWND focus = GetFocus(); focus != nullptr && IsChild(window_, focus))
            focused_ = focus;
    } else if (HIWORD(state) == 0 && focused_ != nullptr) {
        SetFocus(focused_);
    }
}

// A box in the tab order hands Tab to its parent as a dialog's controls do,
// and the form moves the focus on as the dialog manager would.
void TForm1::on_next_control(WPARAM which, LPARAM by_handle)
{
    const HWND next = LOWORD(by_handle) != 0 ? reinterpret_cast<HWND>(which)
                                             : GetNextDlgTabItem(window_, GetFocus(), which != 0);
    if (next == nullptr)
        return;
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(next, EM_SETSEL, 0, -1);
    SetFocus(next);
}
