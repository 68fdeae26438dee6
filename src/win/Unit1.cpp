#include "Unit1.h"

#include "AnsiText.h"
#include "ErrorDisplay.h"
#include "FormLayout.h"
#include "RegionalSettings.h"
#include "Resources.h"
#include "ScriptFile.h"
#include "TextBox.h"
#include "lines.h"
#include "messages.h"
#include "shift.h"
#include "window_title.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

using namespace kelvadrin;
using namespace kelvadrin::win;

namespace {

constexpr wchar_t form_class[] = L"TForm1";
// Posted to the form to open the script named on the command line.
constexpr UINT open_named_script = WM_APP + 1;

class WaitCursor {
public:
    WaitCursor()
        : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT)))
    {
    }
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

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

bool ticked(HWND check_box)
{
    return SendMessageW(check_box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void set_echo(HWND field, const std::optional<std::string>& text)
{
    if (text)
        set_box_text(field, *text);
}

std::wstring file_message(FileFailure failure, const std::filesystem::path& name, std::size_t line = 0)
{
    return from_utf8(file_failure_message(failure, to_utf8(name.wstring()), line));
}

// Why a box did not take a text; `place` names one of its lines.
template <class Place> std::wstring refusal_message(const BoxFill& fill, Place place)
{
    if (!fill.changed_line)
        return from_ansi(memo_capacity_message);
    return from_utf8(code_page_message(place(*fill.changed_line), GetACP()));
}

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
    } catch (const std::bad_alloc&) {
        report(from_ansi(out_of_memory_message));
    } catch (const std::exception& failure) {
        report(from_ansi(failure.what()));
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

void TForm1::on_command(int id)
{
    switch (id) {
    case IDC_BUTTON1:
        Button1Click();
        break;
    case IDC_BUTTON2:
        Button2Click();
        break;
    case IDC_BUTTON3:
        Button3Click();
        break;
    case IDC_CHECKBOX1:
        on_area_ticked();
        break;
    default:
        break;
    }
}

// The corners count only while the area is ticked, and can be typed only then.
void TForm1::on_area_ticked()
{
    const BOOL enable = ticked(CheckBox1) ? TRUE : FALSE;
    for (const HWND control : {Label4, Edit7, Label5, Edit8, Label6, Edit9, Label7, Edit10})
        EnableWindow(control, enable);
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

// Several files open their first, as one does.
void TForm1::on_drop_files(HDROP drop)
{
    std::wstring name;
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
        name.resize(DragQueryFileW(drop, 0, nullptr, 0));
        name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size() + 1)));
    }
    DragFinish(drop);
    if (!name.empty())
        open_script(name);
}

void TForm1::report(std::wstring message)
{
    show_error(window_, std::move(message));
}

std::optional<std::string> TForm1::box_bytes(HWND box, Box which)
{
    AnsiEncoding text = box_text(box);
    if (const auto& unmappable = text.unmappable) {
        report(from_utf8(unmappable_message(box_line_place(which, unmappable->line), unmappable->character)));
        return std::nullopt;
    }
    return std::move(text.bytes);
}

std::optional<std::string> TForm1::field_bytes(HWND field, HWND label)
{
    AnsiEncoding text = to_ansi(window_text(field));
    if (const auto& unmappable = text.unmappable) {
        report(from_utf8(unmappable_message(to_utf8(window_text(label)), unmappable->character)));
        return std::nullopt;
    }
    return std::move(text.bytes);
}

std::optional<std::vector<std::string>> TForm1::fields_bytes(
    std::initializer_list<std::pair<HWND, HWND>> fields)
{
    std::vector<std::string> bytes;
    for (const auto& [field, label] : fields) {
        auto field_text = field_bytes(field, label);
        if (!field_text)
            return std::nullopt;
        bytes.push_back(std::move(*field_text));
    }
    return bytes;
}

// What "Start" is asked to do; nothing when a field holds a character the
// code page lacks. Whether the texts are numbers is the shift's to find.
std::optional<ShiftPlan> TForm1::read_plan()
{
    const auto offsets = fields_bytes({{Edit1, Label1}, {Edit2, Label2}, {Edit3, Label3}});
    if (!offsets)
        return std::nullopt;
    std::optional<std::vector<std::string>> corners;
    if (ticked(CheckBox1)) {
        corners = fields_bytes({{Edit7, Label4}, {Edit8, Label5}, {Edit9, Label6}, {Edit10, Label7}});
        if (!corners)
            return std::nullopt;
    }
    ShiftRequest request{{(*offsets)[0], (*offsets)[1], (*offsets)[2]}, std::nullopt, ticked(CheckBox2)};
    if (corners)
        request.area = AreaTexts{(*corners)[0], (*corners)[1], (*corners)[2], (*corners)[3]};
    return ShiftPlan(request, decimal_separator());
}

void TForm1::set_working_text(std::string text)
{
    working_text_ = std::move(text);
    set_window_text(window_, bounded_title(from_ansi(working_text_)));
}

void TForm1::Button1Click()
{
    if (OpenDialog1.execute(window_))
        open_script(OpenDialog1.file_name());
}

void TForm1::open_when_shown(std::filesystem::path name)
{
    named_script_ = std::move(name);
    PostMessageW(window_, open_named_script, 0, 0);
}

void TForm1::open_script(const std::filesystem::path& name)
{
    std::optional<std::wstring> error;
    {
        const WaitCursor wait;
        const ScriptRead read = read_script_file(name);
        if (read.failure != FileFailure::none)
            error = file_message(read.failure, name, read.nul_line);
        else
            error = fill_upper_box(name, normalize_line_breaks(read.bytes));
        if (!error)
            opened_ = OpenedScript{name, read.identity};
    }
    if (error)
        report(std::move(*error));
}

// Why the upper box did not take the script, if it did not.
std::optional<std::wstring> TForm1::fill_upper_box(const std::filesystem::path& name, std::string_view text)
{
    // Loading the text the box already holds keeps its caret and undo.
    if (box_holds(Memo1, text))
        return std::nullopt;
    const BoxFill fill = set_box_text(Memo1, text);
    if (fill)
        return std::nullopt;
    return refusal_message(fill, [&name](std::size_t line) {
        return "Line " + std::to_string(line + 1) + " of " + to_utf8(name.wstring());
    });
}

void TForm1::Button2Click()
{
    const auto source = box_bytes(Memo1, Box::upper);
    if (!source)
        return;
    const auto plan = read_plan();
    if (!plan)
        return;

    ShiftResult result;
    BoxFill shown;
    {
        const WaitCursor wait;
        result = shift_positions(*source, *plan);
        shown = set_box_text(Memo2, result.text);
        set_echo(Edit5, result.echo_x);
        set_echo(Edit4, result.echo_y);
        set_echo(Edit6, result.echo_z);
        if (result.working_text)
            set_working_text(std::move(*result.working_text));
    }
    if (!shown) {
        report(refusal_message(shown, [](std::size_t line) { return box_line_place(Box::lower, line); }));
    } else if (result.failure) {
        move_caret_to_line(Memo1, result.failure->line);
        SetFocus(Memo1);
        report(from_ansi(result.failure->message));
    }
}

void TForm1::Button3Click()
{
    // No name is asked for a text that cannot be saved.
    const auto text = box_bytes(Memo2, Box::lower);
    if (!text)
        return;
    // Until the user has saved once, saving starts where the script came from.
    const bool never_saved = SaveDialog1.file_name() == ScriptDialog::initial_file_name;
    const std::wstring opened_folder = opened_ ? opened_->name.parent_path().wstring() : std::wstring();
    if (!SaveDialog1.execute(window_, never_saved ? opened_folder : std::wstring()))
        return;
    const std::filesystem::path name = SaveDialog1.file_name();
    const std::optional<FileIdentity> read_as = read_as_for(name);
    FileFailure failure = FileFailure::none;
    {
        const WaitCursor wait;
        failure = write_script_file(ScriptSave{name, {*text}, read_as});
    }
    if (failure != FileFailure::none)
        report(file_message(failure, name));
    else if (read_as || (opened_ && name == opened_->name))
        opened_->identity = file_identity(name); // what the next save over it finds
}

// Saved over the script last opened, the file must still be as it was read
// (or last saved), or another program's change would be lost.
std::optional<FileIdentity> TForm1::read_as_for(const std::filesystem::path& name) const
{
    if (!opened_ || !opened_->identity)
        return std::nullopt;
    const FileIdentity& read = *opened_->identity;
    const std::optional<FileIdentity> now = file_identity(name);
    // A script that is gone loses nothing by being written anew.
    if (!now)
        return std::nullopt;
    const bool same_file = now->device == read.device && now->file == read.file;
    return same_file || name == opened_->name ? opened_->identity : std::nullopt;
}
