/*
 * Makes the map's window with its canvas, status line, count, button and layer list, and turns
 * Windows messages into calls on the map model. Both window procedures go through dispatch(),
 * which finds the MapWindow, and on to handle_message() or handle_canvas_message(). A changed
 * model is shown through changed(), which writes the two texts and marks the canvas, so the frame
 * itself is drawn later, at WM_PAINT. What the user drew, turned or double-clicked goes back to
 * the form through callbacks, which may be unset.
 */
#include "MapWindow.h"

#include "AnsiText.h"
#include "FormLayout.h"
#include "map_texts.h"

#include <windowsx.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace kelvadrin::win {
namespace {

constexpr wchar_t window_class[] = L"KelvadrinMap";
constexpr wchar_t canvas_class[] = L"KelvadrinMapCanvas";
constexpr int show_all_id = 1;
constexpr SIZE first_size{640, 520}; // at 96 pixels per inch
constexpr int row_height = 28; // the status line's, at 96 pixels per inch
constexpr int layer_list_id = 2;
constexpr int layer_list_width = 220; // at 96 pixels per inch

void register_class(const wchar_t* name, WNDPROC procedure, UINT style, HBRUSH background)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A class is registered once for the process, and registering it again would fail, so a second
    // MapWindow finds it here and goes on.
    if (GetClassInfoExW(instance, name, &existing))
        return;
    WNDCLASSEXW made{};
    made.cbSize = sizeof made;
    made.style = style;
    made.lpfnWndProc = procedure;
    made.hInstance = instance;
    made.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    made.hbrBackground = background;
    made.lpszClassName = name;
    if (!RegisterClassExW(&made))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "RegisterClassExW");
}

// The window procedures find their MapWindow through the window's user data.
template <class Handler>
LRESULT dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam, Handler handler)
{
    // The `this` given to CreateWindowExW arrives with WM_NCCREATE and is kept in the window's
    // user data for the later messages. A message before that, such as WM_GETMINMAXINFO, finds
    // null there and gets the default handling.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    auto* map = reinterpret_cast<MapWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Nothing of the map once its window is destroyed (its controls go after it).
    if (map == nullptr || message == WM_NCDESTROY || (map->handle() == nullptr && message != WM_NCCREATE)) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return handler(*map);
}

map::ScreenPoint point_of(LPARAM at)
{
    // The coordinates are signed: during a drag the captured mouse may be left of or above the
    // canvas, and a low word of 0xFFFB must read as -5, not as 65531.
    return {static_cast<double>(GET_X_LPARAM(at)), static_cast<double>(GET_Y_LPARAM(at))};
}

} // namespace

MapWindow::MapWindow(HWND form)
{
    register_class(
        window_class, window_procedure, 0, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK to the canvas. There is no background
    // brush, as paint() covers the whole canvas.
    register_class(canvas_class, canvas_procedure, CS_DBLCLKS, nullptr);
    // The resolution must be known before the window is made: its size, and the controls made
    // during WM_CREATE, are scaled by it.
    dpi_ = form != nullptr ? window_dpi(form) : screen_dpi();
    CreateWindowExW(0, window_class, from_utf8(map::map_window_title).c_str(),
        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, scaled(first_size.cx, dpi_),
        scaled(first_size.cy, dpi_), nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // The returned handle isn't needed, as window_procedure() stored it in window_ at WM_NCCREATE,
    // before WM_CREATE made the controls that need it as their parent.
    if (window_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
}

MapWindow::~MapWindow()
{
    // The window goes first, so that no message can still paint with the frame or the font deleted
    // below.
    if (window_ != nullptr)
        DestroyWindow(window_);
    if (frame_dc_ != nullptr) {
        // GDI doesn't delete a bitmap that is selected into a device context, so the context gets
        // its first bitmap back before frame_ is deleted.
        SelectObject(frame_dc_, old_bitmap_);
        DeleteDC(frame_dc_);
    }
    if (frame_ != nullptr)
        DeleteObject(frame_);
    if (font_ != nullptr)
        DeleteObject(font_);
}

void MapWindow::show()
{
    // SW_SHOW would leave a minimised window minimised.
    ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window_);
}

void MapWindow::set_script(std::string_view text)
{
    model_.set_script(text);
    changed();
}

void MapWindow::set_shifted(std::string_view text)
{
    model_.set_shifted(text);
    changed();
}

void MapWindow::set_decimal_separator(char separator)
{
    model_.set_decimal_separator(separator);
}

void MapWindow::set_corners(const CornerTexts& corners)
{
    model_.set_corners(corners);
    changed();
}

void MapWindow::clear_area()
{
    model_.clear_area();
    changed();
}

void MapWindow::set_turn(const std::optional<TurnTexts>& turn)
{
    model_.set_turn(turn);
    changed();
}

void MapWindow::set_offsets(const std::optional<OffsetTexts>& offsets)
{
    model_.set_offsets(offsets);
    changed();
}

void MapWindow::show_all()
{
    model_.show_all();
    changed();
}

bool MapWindow::holds(HWND window) const noexcept
{
    // Without the null test, a message posted to the thread, whose window is null, would count as
    // the map's once window_ is null.
    return window_ != nullptr && (window == window_ || IsChild(window_, window));
}

bool MapWindow::translate(MSG& message)
{
    if (!holds(message.hwnd))
        return false;
    // The map's keys come before the dialog manager, which would otherwise take Escape as Cancel.
    // They work whichever control has the focus, so Home shows the whole map from the layer list
    // too.
    if (message.message == WM_KEYDOWN && on_key(message.wParam))
        return true;
    return IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK MapWindow::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return dispatch(window, message, wparam, lparam, [&](MapWindow& map) {
        if (message == WM_NCCREATE)
            map.window_ = window;
        // The handles are cleared only after the message is handled, since DefWindowProcW is
        // called with window_.
        const LRESULT result = map.handle_message(message, wparam, lparam);
        if (message == WM_DESTROY) // the controls go too
            map.window_ = map.canvas_ = map.status_ = map.inside_ = map.show_all_ = nullptr;
        return result;
    });
}

LRESULT CALLBACK MapWindow::canvas_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return dispatch(window, message, wparam, lparam, [&](MapWindow& map) {
        if (message == WM_NCCREATE)
            map.canvas_ = window;
        return map.handle_canvas_message(message, wparam, lparam);
    });
}

LRESULT MapWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        create_controls();
        return 0;
    case WM_SIZE:
        lay_out();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wparam) == show_all_id)
            show_all();
        return 0;
    case WM_MOUSEWHEEL: // sent to the window with the focus: the button, say
        on_wheel(wparam, lparam);
        return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lparam)->idFrom == layer_list_id)
            on_layer_notify(*reinterpret_cast<const NMHDR*>(lparam));
        return 0;
    case WM_CLOSE: // closing hides it; the form opens it again where it was
        ShowWindow(window_, SW_HIDE);
        return 0;
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

LRESULT MapWindow::handle_canvas_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND: // the frame covers all of it
        // A result other than 0 tells Windows that the background is done, so nothing is wiped
        // before the frame is copied.
        return 1;
    case WM_TIMER: // the pointer rests: a new frame where the moved one stands
        // A timer repeats until it is killed, and one new frame is enough. Each moved frame sets
        // the timer again with the same id, which restarts its 100 ms, so it fires only when no
        // such frame was painted for that long.
        KillTimer(canvas_, settle_timer);
        whole_frame_ = true;
        InvalidateRect(canvas_, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        on_press(map::MouseButton::left, lparam);
        return 0;
    case WM_RBUTTONDOWN:
        on_press(map::MouseButton::right, lparam);
        return 0;
    case WM_MBUTTONDOWN:
        on_press(map::MouseButton::middle, lparam);
        return 0;
    case WM_LBUTTONUP:
        on_release(map::MouseButton::left, wparam, lparam);
        return 0;
    case WM_RBUTTONUP:
        on_release(map::MouseButton::right, wparam, lparam);
        return 0;
    case WM_MBUTTONUP:
        on_release(map::MouseButton::middle, wparam, lparam);
        return 0;
    case WM_MOUSEMOVE: // Shift turns the handle in steps of 15 degrees
        model_.move_to(point_of(lparam), (wparam & MK_SHIFT) != 0);
        changed();
        return 0;
    case WM_LBUTTONDBLCLK:
        on_double_click(lparam);
        return 0;
    case WM_MOUSEWHEEL:
        on_wheel(wparam, lparam);
        return 0;
    case WM_KEYDOWN:
        return on_key(wparam) ? 0 : DefWindowProcW(canvas_, message, wparam, lparam);
    case WM_CAPTURECHANGED: // another window took the mouse: no drag goes on without it
        model_.lose_mouse();
        changed();
        return 0;
    case WM_GETDLGCODE: // the keys for the map, Tab for the dialog manager
        return DLGC_WANTARROWS;
    default:
        return DefWindowProcW(canvas_, message, wparam, lparam);
    }
}

void MapWindow::create_controls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    // The canvas's handle is stored by canvas_procedure() at WM_NCCREATE, so the result is not
    // used here. The order in which the controls are made is also the order in which Tab visits
    // them.
    CreateWindowExW(0, canvas_class, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 1, 1, window_, nullptr,
        instance, this);
    status_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE,
        0, 0, 1, 1, window_, nullptr, instance, nullptr);
    inside_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, 0, 0, 1,
        1, window_, nullptr, instance, nullptr);
    show_all_ = CreateWindowExW(0, L"BUTTON", from_utf8(map::show_all_caption).c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 1, 1, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(show_all_id)), instance, nullptr);
    const INITCOMMONCONTROLSEX list_view{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    // This registers the list-view's class, without which the next call could not make the list.
    // The list starts hidden, until set_layers() has rows for it.
    InitCommonControlsEx(&list_view);
    layer_list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, 0, 0, 1, 1, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(layer_list_id)), instance, nullptr);
    if (canvas_ == nullptr || status_ == nullptr || inside_ == nullptr || show_all_ == nullptr
        || layer_list_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
    for (const HWND control : {status_, inside_, show_all_, layer_list_})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    ListView_SetExtendedListViewStyle(layer_list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // A report view shows its rows through columns, so it needs one even though its header is
    // hidden.
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = scaled(layer_list_width - 24, dpi_);
    ListView_InsertColumn(layer_list_, 0, &column);
}

void MapWindow::set_layers(std::vector<map::Layer> layers, std::optional<std::size_t> chosen)
{
    model_.set_layers(std::move(layers), chosen);
    // The rows are read back from the model, as `layers` has been moved from.
    const auto shown = model_.layers().layers();
    // The list sends its notifications while the calls below are still running. Without this flag
    // on_layer_notify() would take the ticks set here for the user's.
    filling_layers_ = true;
    // Rows are made anew only when their number differs; otherwise the existing ones just get new
    // names, ticks and selection.
    if (static_cast<std::size_t>(ListView_GetItemCount(layer_list_)) != shown.size()) {
        ListView_DeleteAllItems(layer_list_);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            LVITEMW item{};
            item.iItem = static_cast<int>(i);
            ListView_InsertItem(layer_list_, &item);
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        std::wstring name = from_utf8(shown[i].name);
        ListView_SetItemText(layer_list_, static_cast<int>(i), 0, name.data());
        ListView_SetCheckState(layer_list_, static_cast<int>(i), shown[i].hidden ? FALSE : TRUE);
        // An empty `chosen` equals no index, so then no row is selected.
        const UINT selected = chosen == i ? LVIS_SELECTED : 0;
        ListView_SetItemState(layer_list_, static_cast<int>(i), selected, LVIS_SELECTED);
    }
    filling_layers_ = false;
    ShowWindow(layer_list_, shown.empty() ? SW_HIDE : SW_SHOWNA);
    // After ShowWindow, because lay_out() gives the list its width by whether it is visible.
    lay_out();
}

// A layer unticked is hidden on the map; the level's ticks are the form's.
void MapWindow::on_layer_notify(const NMHDR& header)
{
    if (filling_layers_ || header.code != LVN_ITEMCHANGED)
        return;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    const UINT old_image = change.uOldState & LVIS_STATEIMAGEMASK;
    const UINT new_image = change.uNewState & LVIS_STATEIMAGEMASK;
    // Only a changed tick counts. The tick is held as a state image, 1 for unticked and 2 for
    // ticked, so a mere selection leaves old and new alike. An old image of 0 means the row is
    // getting its first tick box, not a click.
    if (change.iItem < 0 || !(change.uChanged & LVIF_STATE) || old_image == new_image || old_image == 0)
        return;
    model_.hide_layer(
        static_cast<std::size_t>(change.iItem), ListView_GetCheckState(layer_list_, change.iItem) == FALSE);
    changed();
}

void MapWindow::on_double_click(LPARAM at)
{
    const std::optional<map::MapModel::ObjectPick> pick = model_.object_at(point_of(at));
    if (!pick)
        return;
    // An object of another script goes to on_script_chosen with its layer: with layer 1 chosen,
    // one on layer 2 gives (2, line). One on the chosen layer, or with no layer, needs only its
    // line.
    if (pick->layer && pick->layer != model_.layers().chosen()) {
        if (on_script_chosen)
            on_script_chosen(*pick->layer, pick->line);
    } else if (on_line_chosen) {
        on_line_chosen(pick->line);
    }
}

// The canvas fills the window above a row of the status, the count inside
// and the button.
void MapWindow::lay_out()
{
    RECT client{};
    GetClientRect(window_, &client);
    const int row = scaled(row_height, dpi_);
    const int gap = scaled(6, dpi_);
    const int button = scaled(96, dpi_);
    const int count = scaled(150, dpi_);
    const int top = std::max<int>(client.bottom - row, 0);
    // A level's layers stand right of the canvas.
    const int list
        = IsWindowVisible(layer_list_) ? std::min<int>(scaled(layer_list_width, dpi_), client.right / 2) : 0;
    const int canvas = client.right - list;
    MoveWindow(canvas_, 0, 0, canvas, top, TRUE);
    if (list > 0)
        MoveWindow(layer_list_, canvas, 0, list, top, TRUE);
    // For a client area 640 wide at 96 pixels per inch, the status line runs from 6 to 376, the
    // count from 382 to 532 and the button from 538 to 634, with gaps of 6. In a narrow window the
    // status line shrinks to 0 first.
    MoveWindow(status_, gap, top, std::max<int>(client.right - 4 * gap - count - button, 0), row, TRUE);
    MoveWindow(inside_, client.right - 2 * gap - count - button, top, count, row, TRUE);
    MoveWindow(show_all_, client.right - gap - button, top + 2, button, row - 4, TRUE);
    // The model gets the canvas's size, without the list and the bottom row, so that its view
    // matches what paint() fills.
    model_.resize(canvas, top);
    changed();
}

void MapWindow::on_press(map::MouseButton button, LPARAM at)
{
    SetFocus(canvas_); // for Escape during the drag
    // With the capture, moves and the button's release reach the canvas even when the pointer has
    // left it.
    SetCapture(canvas_);
    model_.press(button, point_of(at));
    changed();
}

void MapWindow::on_release(map::MouseButton button, WPARAM keys, LPARAM at)
{
    // The drag is finished before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED
    // at once, and lose_mouse() would then meet a drag still going on. The capture stays while the
    // model is still dragging or panning.
    const map::MapModel::DragEnd end = model_.finish_drag(button, point_of(at), (keys & MK_SHIFT) != 0);
    if (!model_.dragging() && !model_.panning() && GetCapture() == canvas_)
        ReleaseCapture();
    changed();
    // The callbacks come last, when the model and the capture are settled, as the form may call
    // the setters here from within them.
    if (end.corners && on_area_drawn)
        on_area_drawn(*end.corners);
    if (end.angle && on_angle_dragged)
        on_angle_dragged(*end.angle);
}

void MapWindow::on_wheel(WPARAM wparam, LPARAM screen_at)
{
    // Unlike the other mouse messages, the wheel's gives screen coordinates. They are turned into
    // the canvas's, also when the message came to the window itself.
    POINT at{GET_X_LPARAM(screen_at), GET_Y_LPARAM(screen_at)};
    ScreenToClient(canvas_, &at);
    // The turn is passed in notches, as a fraction where needed: a delta of 120 gives 1, one of
    // -60 gives -0.5.
    model_.wheel({static_cast<double>(at.x), static_cast<double>(at.y)},
        GET_WHEEL_DELTA_WPARAM(wparam) / static_cast<double>(WHEEL_DELTA));
    changed();
}

bool MapWindow::on_key(WPARAM key)
{
    if (key == VK_ESCAPE) {
        // Escape counts as used even when there is no drag to cancel; the capture is released only
        // if there was one.
        if (model_.cancel_drag() && GetCapture() == canvas_)
            ReleaseCapture();
    } else if (key == VK_HOME) {
        model_.show_all();
    } else {
        return false;
    }
    changed();
    return true;
}

void MapWindow::changed()
{
    // The canvas is made before the status line and may get messages in between. The handle is
    // null again once the window is destroyed.
    if (status_ == nullptr)
        return; // still being made
    SetWindowTextW(status_, from_ansi(model_.status_text()).c_str());
    SetWindowTextW(inside_, from_ansi(model_.inside_text()).c_str());
    // This only marks the canvas, so several changes in a row can share one WM_PAINT.
    InvalidateRect(canvas_, nullptr, FALSE);
}

} // namespace kelvadrin::win
