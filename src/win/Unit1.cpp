// TForm1 as a Win32 window: its window class, its controls made from the
// stored layout, each message handed to a short handler, the keyboard and
// focus as in a dialog, and the controls read and written for the form's
// rules.
#include "Unit1.h"

#include "AnsiText.h"
#include "DialogKeys.h"
#include "ErrorDisplay.h"
#include "FormLayout.h"
#include "RegionalSettings.h"
#include "Resources.h"
#include "TextBox.h"
#include "WindowText.h"
#include "messages.h"

#include <commctrl.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

using namespace kelvadrin;
using namespace kelvadrin::win;

namespace {

constexpr wchar_t form_class[] = L"TForm1";

void register_form_class(HINSTANCE instance)
{
    // RegisterClassExW fails for a name already registered, so a further form in the same process
    // uses the class that is there.
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, form_class, &existing))
        return;
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = BaseWindow<TForm1>::procedure;
    form.hInstance = instance;
    form.hIcon
        = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_KELVADRIN), IMAGE_ICON, 32, 32, 0));
    form.hIconSm
        = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_KELVADRIN), IMAGE_ICON, 16, 16, 0));
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class brush made from a system colour is the colour's index plus one, which keeps index 0
    // apart from a null brush.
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
    {IDC_BUTTON4, &TForm1::Button4},
    {IDC_LABEL8, &TForm1::Label8},
    {IDC_EDIT11, &TForm1::Edit11},
    {IDC_LABEL9, &TForm1::Label9},
    {IDC_EDIT12, &TForm1::Edit12},
    {IDC_LABEL10, &TForm1::Label10},
    {IDC_EDIT13, &TForm1::Edit13},
    {IDC_BUTTON5, &TForm1::Button5},
    {IDC_LISTVIEW1, &TForm1::ListView1},
    {IDC_BUTTON6, &TForm1::Button6},
};

// The stored place of a control, at 96 pixels per inch.
RECT stored_bounds(std::string_view name)
{
    for (const ControlLayout& control : stored_layout()) {
        if (control.name == name)
            return control.bounds;
    }
    throw std::logic_error("the stored layout has no control " + std::string(name));
}

bool ticked(HWND check_box)
{
    return SendMessageW(check_box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

form::FileChoice file_choice(const std::wstring& name)
{
    return {name, to_utf8(name)};
}

// A window disabled for as long as this lives, if it was enabled.
class Disabled {
public:
    explicit Disabled(HWND window)
        : window_(window != nullptr && IsWindowEnabled(window) ? window : nullptr)
    {
        if (window_ != nullptr)
            EnableWindow(window_, FALSE);
    }
    ~Disabled()
    {
        if (window_ != nullptr)
            EnableWindow(window_, TRUE);
    }
    Disabled(const Disabled&) = delete;
    Disabled& operator=(const Disabled&) = delete;

private:
    HWND window_;
};

} // namespace

TForm1::TForm1()
    : controller_(static_cast<form::FormView&>(*this), stored_title, static_cast<form::MapWindowView*>(this),
        &level_list_)
{
    const INITCOMMONCONTROLSEX list_view{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&list_view);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    register_form_class(instance);
    TextView::register_class();
    accelerators_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    const int dpi = screen_dpi();
    create(form_class, from_ansi(stored_title).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
        stored_position, {scaled(stored_outer_size.cx, dpi), scaled(stored_outer_size.cy, dpi)});
    if (window_ == nullptr) {
        if (create_failure_)
            std::rethrow_exception(create_failure_);
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
    }
}

TForm1::~TForm1()
{
    map_.reset(); // before the form that owns its window
    destroy();
}

void TForm1::show(int show_command)
{
    ShowWindow(window_, show_command);
    UpdateWindow(window_);
}

bool TForm1::translate(MSG& message)
{
    // The Find dialog of a box, which is modeless, takes its own keys.
    if (TextView::translate(message))
        return true;
    // The map window takes the form's shortcuts before its own keys.
    if (map_ && map_->holds(message.hwnd))
        return (accelerators_ != nullptr && TranslateAcceleratorW(window_, accelerators_, &message))
            || map_->translate(message);
    return translate_dialog_keys(window_, accelerators_, message);
}

// A box or a dialog of the form belongs to the map window while that is the
// active one, and shows over it; the other window is disabled meanwhile, as
// the system disables the owner, so that it is modal for the whole program.
template <class Show> auto TForm1::modally(Show show)
{
    const HWND map = map_ ? map_->handle() : nullptr;
    const bool over_map = map != nullptr && GetActiveWindow() == map;
    const Disabled other(over_map ? window_ : map);
    return show(over_map ? map : window_);
}

// Failures inside a handler never cross the system's frames of the window
// procedure: they end the handler and go to the error display.
template <class Handler> void TForm1::guarded(Handler handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& failure) {
        modally([&](HWND owner) { win::show_error(owner, from_ansi(failure_message(failure))); });
    }
}

// The template above is defined in this source file only; this form, with an ordinary function
// object, can be called from other sources too.
void TForm1::guarded_call(const std::function<void()>& handler) noexcept
{
    guarded(handler);
}

LRESULT TForm1::handle_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        return on_create() ? 0 : -1;
    case WM_COMMAND:
        guarded([&] { on_command(LOWORD(wparam), HIWORD(wparam)); });
        return 0;
    case WM_DROPFILES:
        guarded([&] { on_drop_files(reinterpret_cast<HDROP>(wparam)); });
        return 0;
    case open_named_script:
        guarded([&] { open_script(std::exchange(named_script_, {})); });
        return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lparam)->idFrom == IDC_LISTVIEW1)
            guarded([&] { level_list_.on_notify(*reinterpret_cast<const NMHDR*>(lparam)); });
        return 0;
    case WM_ACTIVATE:
        on_activate(wparam);
        return 0;
    case WM_TIMER:
        if (wparam == map_update_timer)
            guarded([&] { on_map_timer(); });
        return 0;
    case WM_NEXTDLGCTL:
        move_focus_on(window_, wparam, lparam);
        return 0;
    case WM_SIZE:
        scroller_.update(window_);
        return 0;
    case WM_DPICHANGED:
        on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lparam == 0) // the form's own bars, not a control's
            scroller_.scroll(window_, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wparam));
        return 0;
    case WM_CLOSE:
        guarded([&] { on_close(); });
        return 0;
    case WM_QUERYENDSESSION:
        return may_end_session(lparam) ? TRUE : FALSE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // The controls are gone by now, and with them the last user of the font.
        DeleteObject(std::exchange(font_, nullptr));
        break;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

bool TForm1::on_create() noexcept
{
    // Every exception is caught, of whatever type, since none may pass through the system's
    // frames; it waits in create_failure_ for the constructor. The order counts: the font needs
    // the resolution, the controls need both, and take_controls needs the controls.
    try {
        dpi_ = window_dpi(window_);
        font_ = create_stored_font(dpi_);
        scroller_.set_extent(create_stored_controls(window_, font_, dpi_));
        take_controls();
    } catch (...) {
        create_failure_ = std::current_exception();
        return false;
    }
    DragAcceptFiles(window_, TRUE);
    // No control has had the focus yet, so the first activation puts it on this button.
    focused_ = Button1;
    return true;
}

// Closing asks first where unsaved work would be lost.
void TForm1::on_close()
{
    if (controller_.may_close())
        DestroyWindow(window_);
}

// Logging off or shutting down asks as closing does; the session ends
// unless the user keeps the window. A forced end asks nothing: it cannot
// be stopped.
bool TForm1::may_end_session(LPARAM reason) noexcept
{
    if (reason & ENDSESSION_CRITICAL)
        return true;
    bool may_end = false;
    guarded([&] { may_end = controller_.may_close(); });
    return may_end;
}

// The controls as the stored layout made them, captions and echoes as the
// fields' rows say; captions grow to fit the font at hand.
void TForm1::take_controls()
{
    for (const FormControl& control : form_controls)
        this->*control.control = GetDlgItem(window_, control.id);
    for (const form::FieldRow& row : form::field_rows) {
        const auto at = static_cast<std::size_t>(row.id);
        fields_[at] = stored_control(window_, row.edit);
        if (!row.label.empty()) {
            captions_[at] = stored_control(window_, row.label);
            fit_to_text(captions_[at]);
        }
        // Neither the fields nor the boxes have a length limit of their own.
        SendMessageW(fields_[at], EM_SETLIMITTEXT, 0, 0);
    }
    for (const HWND box : {Memo1, Memo2})
        SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    attach_level_list();
    for (const Box which : {Box::upper, Box::lower}) {
        box(which).on_unmappable = [this, which](std::size_t line, char32_t character) {
            guarded([&] { controller_.typed_unmappable(which, line, character); });
        };
    }
}

// Moved to a monitor of another resolution (or the user changed it): the
// size Windows suggests, and the controls and their font made for the new
// resolution, scrolled as far as before in proportion.
void TForm1::on_dpi_changed(int dpi, const RECT& suggested)
{
    if (dpi <= 0)
        return;
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
        suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const HFONT font = create_stored_font(dpi);
    const POINT before = scroller_.position();
    const POINT scrolled{MulDiv(before.x, dpi, dpi_), MulDiv(before.y, dpi, dpi_)};
    SIZE extent = rescale_controls(window_, dpi, font, scrolled);
    if (list_room_ != 0) {
        list_room_ = scaled(stored_bounds("ListView1").right - stored_bounds("Memo1").right, dpi);
        extent.cx += list_room_;
    }
    DeleteObject(std::exchange(font_, font));
    dpi_ = dpi;
    scroller_.rescaled(extent, scrolled);
    scroller_.update(window_);
}

// The focus goes where it was when the user comes back to the window.
void TForm1::on_activate(WPARAM state)
{
    if (LOWORD(state) == WA_INACTIVE) {
        // GetFocus can give null or a window that is not the form's; the last remembered control
        // is then kept.
        if (const HWND focus = GetFocus(); focus != nullptr && IsChild(window_, focus))
            focused_ = focus;
    } else if (HIWORD(state) == 0 && focused_ != nullptr) {
        // A non-zero high word means the window is minimised, and the focus is then left alone.
        SetFocus(focused_);
    }
}

void TForm1::on_command(int id, int notification)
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
    case IDC_BUTTON5:
        Button5Click();
        break;
    case IDC_BUTTON6:
        Button6Click();
        break;
    case IDC_MEMO2:
        if (notification == EN_CHANGE)
            controller_.lower_box_edited();
        break;
    default:
        on_map_command(id, notification);
        break;
    }
}

// The fields that take input only with the area, and their captions, take
// part only while it is ticked.
void TForm1::on_area_ticked()
{
    const BOOL enable = ticked(CheckBox1) ? TRUE : FALSE;
    for (const form::FieldRow& row : form::field_rows) {
        if (row.enabled != form::Enabled::with_area)
            continue;
        const auto at = static_cast<std::size_t>(row.id);
        EnableWindow(fields_[at], enable);
        if (captions_[at] != nullptr)
            EnableWindow(captions_[at], enable);
    }
}

// Several files open their first, as one does.
void TForm1::on_drop_files(HDROP drop)
{
    std::wstring name;
    // Index 0xFFFFFFFF asks for the number of files instead of a name.
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
        // The first call gives the length without the NUL, the second copies with room for it. A
        // name of 8 characters makes a string of 8 and passes 9, the NUL landing on the string's
        // own terminator.
        name.resize(DragQueryFileW(drop, 0, nullptr, 0));
        name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size() + 1)));
    }
    // The drop is released before the script is opened, so a failure in open_script cannot leave
    // it allocated.
    DragFinish(drop);
    if (!name.empty())
        open_script(name);
}

void TForm1::Button1Click()
{
    controller_.open_chosen_script();
}

void TForm1::Button2Click()
{
    controller_.shift_into_lower_box();
}

void TForm1::Button3Click()
{
    controller_.save_lower_box();
}

void TForm1::Button4Click()
{
    controller_.map()->show();
}

void TForm1::open_when_shown(std::filesystem::path name)
{
    named_script_ = std::move(name);
    // Posted, not called, so that the script is opened from the message loop, where guarded shows
    // a failure over the form. The message carries no name; that waits in named_script_.
    PostMessageW(window_, open_named_script, 0, 0);
}

void TForm1::Button5Click()
{
    controller_.open_chosen_folder();
}

void TForm1::Button6Click()
{
    controller_.undo();
}

// A folder opens as a level, anything else as a script.
void TForm1::open_script(const std::filesystem::path& name)
{
    std::error_code no_folder;
    if (std::filesystem::is_directory(name, no_folder))
        controller_.open_folder(file_choice(name.wstring()));
    else
        controller_.open_script(file_choice(name.wstring()));
}

// The list's clicks reach the level's rules; its boxes show over the
// window that is active, as the form's do.
void TForm1::attach_level_list()
{
    LevelList::Owner owner;
    owner.modally = [this](const std::function<void(HWND)>& show) { modally(show); };
    owner.chosen = [this](std::size_t row) { controller_.choose_script(row); };
    owner.ticked = [this](std::size_t row, bool ticked) { controller_.tick_script(row, ticked); };
    owner.shown = [this](bool shown) { make_room_for_list(shown); };
    level_list_.attach(ListView1, Button6, std::move(owner));
}

// The list stands right of the boxes, which keep their width: the window
// grows by it while it is shown, unless maximised; the scroll bars reach it.
void TForm1::make_room_for_list(bool shown)
{
    const int room
        = shown ? scaled(stored_bounds("ListView1").right - stored_bounds("Memo1").right, dpi_) : 0;
    const int change = room - list_room_;
    list_room_ = room;
    const SIZE extent = scroller_.extent();
    scroller_.set_extent({extent.cx + change, extent.cy});
    RECT outer{};
    if (change != 0 && !IsZoomed(window_) && !IsIconic(window_) && GetWindowRect(window_, &outer))
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + change, outer.bottom - outer.top,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    scroller_.update(window_);
}

HWND TForm1::field(Field which) const
{
    return fields_[static_cast<std::size_t>(which)];
}

std::optional<form::Field> TForm1::field_of_control(int id) const
{
    for (std::size_t at = 0; at < fields_.size(); ++at) {
        if (GetDlgCtrlID(fields_[at]) == id)
            return static_cast<Field>(at);
    }
    return std::nullopt;
}

TextView& TForm1::box(Box which) const
{
    return *TextView::of(which == Box::upper ? Memo1 : Memo2);
}

std::string_view TForm1::box_bytes(Box which)
{
    return box(which).bytes();
}

form::ControlText TForm1::field_text(Field which)
{
    return to_ansi(window_text(field(which)));
}

bool TForm1::area_ticked()
{
    return ticked(CheckBox1);
}

bool TForm1::whole_map_ticked()
{
    return ticked(CheckBox2);
}

char TForm1::decimal_separator()
{
    // The qualifier is needed: without it the name would find this member and call itself without
    // end.
    return win::decimal_separator();
}

bool TForm1::fill_box(Box which, std::string&& bytes)
{
    return box(which).take_bytes(std::move(bytes));
}

void TForm1::mark_lines(Box which, text::Mark mark, std::vector<std::size_t> lines)
{
    box(which).set_marks(mark, std::move(lines));
}

void TForm1::set_field_text(Field which, std::string_view bytes)
{
    set_window_text(field(which), from_ansi(bytes));
}

// Shown while the field is empty, also while it has the focus. Wine's
// field does not paint itself anew for it.
void TForm1::set_field_placeholder(Field which, std::string_view bytes)
{
    const std::wstring text = from_ansi(bytes);
    SendMessageW(field(which), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(field(which), nullptr, TRUE);
}

// As a click would; the box tells no one of a tick it is sent.
void TForm1::untick(form::Option option)
{
    SendMessageW(option == form::Option::area ? CheckBox1 : CheckBox2, BM_SETCHECK, BST_UNCHECKED, 0);
    if (option == form::Option::area)
        on_area_ticked();
}

void TForm1::set_title(std::string_view bytes)
{
    set_window_text(window_, bounded_title(from_ansi(bytes)));
}

// SetFocus activates the form, also when a key in the map window led here.
void TForm1::put_caret_on_line(std::size_t line)
{
    box(Box::upper).put_caret_on_line(line);
    SetFocus(Memo1);
}

void TForm1::select_line(std::size_t line)
{
    put_caret_on_line(line);
    TextView& upper = box(Box::upper);
    upper.select_line(line);
    // Anchored at its end, so that the caret stays at the line's start.
    const text::Range whole = upper.model().selection();
    upper.select({whole.end, whole.begin});
}

void TForm1::focus_field(Field which)
{
    SetFocus(field(which));
    // With the whole text selected, the next key typed replaces it.
    SendMessageW(field(which), EM_SETSEL, 0, -1);
}

void TForm1::show_busy(bool busy)
{
    // The calls must come in pairs, true and then false. A second true in a row would save the
    // wait cursor as the one to go back to.
    if (busy)
        cursor_before_busy_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    else
        SetCursor(cursor_before_busy_);
}

void TForm1::show_error(const form::Message& message)
{
    std::wstring text
        = from_utf8(message.place) + (message.script_bytes ? from_ansi(message.text) : from_utf8(message.text));
    modally([&](HWND owner) {
        if (message.warning)
            win::show_warning(owner, std::move(text));
        else
            win::show_error(owner, std::move(text));
    });
}

bool TForm1::ask_yes_no(std::string_view question)
{
    return modally([&](HWND owner) { return win::ask_yes_no(owner, from_utf8(question)); });
}

std::optional<form::FileChoice> TForm1::ask_file_to_open()
{
    if (!modally([this](HWND owner) { return OpenDialog1.execute(owner); }))
        return std::nullopt;
    return file_choice(OpenDialog1.file_name());
}

std::optional<form::FileChoice> TForm1::ask_file_to_save(const std::filesystem::path& start_folder)
{
    if (!modally([&](HWND owner) { return SaveDialog1.execute(owner, start_folder.wstring()); }))
        return std::nullopt;
    return file_choice(SaveDialog1.file_name());
}
