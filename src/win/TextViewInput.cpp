// The view's input: keys and typed characters, the mouse and the wheel, the
// scroll bars, the clipboard, the Find dialog and the context menu.
#include "TextView.h"

#include "AnsiText.h"
#include "lines.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace kelvadrin::win {
namespace {

// Turns window messages into calls on model_, handing the outcome to edited() after a change or to
// moved() after a motion. Typed characters and pasted text meet in insert_typed, which encodes
// them into the model's bytes. A mouse press records whether whole lines are being selected and
// from which one, and later moves read that state. The Find dialog runs beside the view:
// show_search opens it, translate gives it its keys, and on_find_message answers its requests
// through find.
constexpr UINT_PTR drag_timer = 1;

HWND open_find_dialog = nullptr; // the one Find dialog open, of any view

bool pressed(int key)
{
    // The high bit of the state means down, which makes the SHORT negative. The state is that of
    // the message being handled, not of the keyboard at this instant.
    return GetKeyState(key) < 0;
}

std::u16string_view utf16(std::wstring_view text)
{
    // wchar_t has 16 bits on Windows. The result views the caller's characters without copying
    // them, so they must outlive it.
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

// The clipboard's text, if it holds any.
std::optional<std::wstring> clipboard_text(HWND owner)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copies up to the first NUL. The memory stays the clipboard's, so the copy is made
            // before unlocking and closing, and the handle is not freed here.
            text.emplace(locked);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void set_clipboard_text(HWND owner, std::wstring_view text)
{
    if (!OpenClipboard(owner))
        return;
    // Drops the former contents and makes the window the clipboard's owner, which has to come
    // before SetClipboardData.
    EmptyClipboard();
    // One place more for the closing NUL that the format demands: 5 characters take 12 bytes.
    if (const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        auto* locked = static_cast<wchar_t*>(GlobalLock(data));
        std::copy(text.begin(), text.end(), locked);
        locked[text.size()] = L'\0';
        GlobalUnlock(data);
        // Once the call succeeds the memory belongs to the system; after a failure it is still
        // ours to free.
        if (SetClipboardData(CF_UNICODETEXT, data) == nullptr)
            GlobalFree(data);
    }
    CloseClipboard();
}

} // namespace

bool TextView::translate(MSG& message) noexcept
{
    // True means that the dialog has used the message, and the message loop must not dispatch it
    // again.
    return open_find_dialog != nullptr && IsDialogMessageW(open_find_dialog, &message);
}

void TextView::on_key(WPARAM key)
{
    const bool control = pressed(VK_CONTROL);
    const bool shift = pressed(VK_SHIFT);
    const auto go = [&](text::Motion motion) {
        // A page is one line less than the view shows, but at least 1: 20 lines give 19. The test
        // comes first because an unsigned 0 - 1 would wrap to a huge count.
        model_.move(motion, shift, visible_lines() > 1 ? visible_lines() - 1 : 1);
        moved();
    };
    switch (key) {
    case VK_LEFT:
        return go(control ? text::Motion::word_left : text::Motion::character_left);
    case VK_RIGHT:
        return go(control ? text::Motion::word_right : text::Motion::character_right);
    case VK_UP:
        return go(text::Motion::line_up);
    case VK_DOWN:
        return go(text::Motion::line_down);
    case VK_HOME:
        return go(control ? text::Motion::text_start : text::Motion::line_start);
    case VK_END:
        return go(control ? text::Motion::text_end : text::Motion::line_end);
    case VK_PRIOR:
        return go(text::Motion::page_up);
    case VK_NEXT:
        return go(text::Motion::page_down);
    case VK_BACK:
        return edited(model_.erase_back(control));
    case VK_DELETE:
        // Shift+Delete cuts; with Ctrl held as well, the key goes on to erase_forward(true).
        if (shift && !control)
            return cut();
        return edited(model_.erase_forward(control));
    case VK_INSERT:
        if (control && !shift)
            return copy();
        if (shift && !control)
            return paste();
        return;
    case VK_F3:
        // The dialog leaves its flags in find_, so the choice of matching case carries over to F3.
        // The direction comes from Shift alone, whatever the dialog had.
        if (!last_needle_.empty())
            find(last_needle_, shift ? text::Direction::backward : text::Direction::forward,
                (find_.Flags & FR_MATCHCASE) != 0);
        return;
    default:
        break;
    }
    // AltGr arrives as Ctrl with Alt, so the letters below are left alone then, and the keyboard
    // layout can type a character with them.
    if (!control || pressed(VK_MENU))
        return;
    switch (key) {
    case 'Z':
        return shift ? redo() : undo();
    case 'Y':
        return redo();
    case 'X':
        return cut();
    case 'C':
        return copy();
    case 'V':
        return paste();
    case 'A':
        return select_all();
    case 'F':
        return show_search();
    default:
        break;
    }
}

void TextView::on_char(wchar_t character)
{
    // A character beyond 16 bits comes as two messages: U+1F600 as D83D, then DE00. The first half
    // waits in high_surrogate_, and nothing is inserted yet.
    if (character >= 0xD800 && character < 0xDC00) { // the first half of a pair
        high_surrogate_ = character;
        return;
    }
    // Taking the waiting half also clears it, so a half whose partner did not follow is not joined
    // to a later character.
    const wchar_t pair[] = {std::exchange(high_surrogate_, L'\0'), character};
    if (character >= 0xDC00 && character < 0xE000 && pair[0] != L'\0') {
        insert_typed({pair, 2}, text::EditKind::typing);
        return;
    }
    if (character == L'\r') {
        edited(model_.insert(crlf, text::EditKind::typing));
        return;
    }
    // Control characters: Tab, Backspace, Escape, Ctrl with a letter.
    if (character < 0x20 || character == 0x7F)
        return;
    insert_typed({&character, 1}, text::EditKind::typing);
}

bool TextView::insert_typed(std::wstring_view typed, text::EditKind kind)
{
    const text::Encoded encoded = characters_.encode(utf16(typed));
    // One character that the encoding lacks refuses the whole text, so a paste is not inserted in
    // part. The handler gets the caret's line and the character; without a handler the view beeps.
    if (encoded.unmappable) {
        if (on_unmappable)
            on_unmappable(model_.line_of(model_.caret()), encoded.unmappable->character);
        else
            MessageBeep(MB_OK);
        return false;
    }
    // Pasted line breaks of any kind become CR LF, as a loaded file's do; a
    // NUL ends the text, as it ends a loaded file.
    std::string_view bytes = encoded.bytes;
    // Without a NUL, find gives npos and substr keeps the whole text.
    bytes = bytes.substr(0, bytes.find('\0'));
    // Typing needs no normalising: on_char sends no line breaks here, as Enter inserts crlf
    // directly and a lone line feed is dropped with the control characters.
    const bool taken = model_.insert(
        kind == text::EditKind::typing ? std::string(bytes) : normalize_line_breaks(bytes), kind);
    edited(taken);
    return taken;
}

bool TextView::insert(std::wstring_view characters)
{
    // Any kind but typing has its line breaks normalised, which pasted text relies on.
    return insert_typed(characters, text::EditKind::other);
}

void TextView::on_mouse_down(POINT at, bool extend)
{
    SetFocus(window_);
    // With the capture, moves outside the window still arrive, and on_mouse_move needs them to see
    // the mouse beyond the edge.
    SetCapture(window_);
    last_mouse_ = at;
    const std::size_t offset = offset_at(at);
    // A third click soon after a double click selects the line.
    const bool triple = last_double_click_ != 0
        && static_cast<UINT>(GetMessageTime() - last_double_click_) <= GetDoubleClickTime();
    // Cleared at each press, so a fourth click does not count as another third.
    last_double_click_ = 0;
    selecting_lines_ = triple || at.x < margin_width();
    if (selecting_lines_) {
        // The line stays the fixed end while the drag goes on.
        first_selected_line_ = model_.line_of(offset);
        select_line(first_selected_line_);
    } else {
        set_caret(offset, extend);
    }
}

void TextView::on_mouse_move(POINT at)
{
    last_mouse_ = at;
    const std::size_t offset = offset_at(at);
    if (selecting_lines_) {
        const std::size_t line = model_.line_of(offset);
        const std::size_t from = std::min(line, first_selected_line_);
        const std::size_t to = std::max(line, first_selected_line_);
        const std::size_t end = to + 1 < model_.lines() ? model_.line_start(to + 1) : model_.size();
        select(line < first_selected_line_ ? text::Range{end, model_.line_start(from)}
                                           : text::Range{model_.line_start(from), end});
    } else {
        set_caret(offset, true);
    }
    RECT client{};
    GetClientRect(window_, &client);
    // Beyond the edge, the text scrolls on while the button is held.
    if (at.y < 0 || at.y >= client.bottom)
        SetTimer(window_, drag_timer, 50, nullptr);
    else
        KillTimer(window_, drag_timer);
}

void TextView::on_scroll(int bar, int request)
{
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window_, bar, &info);
    const bool vertical = bar == SB_VERT;
    // Vertical positions count lines and horizontal ones pixels, so a step sideways is one
    // character's width.
    const int line = vertical ? 1 : char_width_;
    const int page = std::max<int>(static_cast<int>(info.nPage), 1);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos; // 32 bits, where the message's position has 16
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    // Must come before the cast below, where -1 would become a huge line number.
    position = std::max(position, 0);
    if (vertical)
        scroll_to(static_cast<std::size_t>(position), left_);
    else
        scroll_to(first_line_, position);
}

void TextView::on_wheel(int delta, bool horizontal)
{
    // Three remains if the system's setting cannot be read.
    UINT lines = 3;
    SystemParametersInfoW(horizontal ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Fine wheels send parts of a notch, which add up here. With 120 to a notch, three turns of 50
    // make 150: one notch, with 30 kept. Division and remainder both round towards zero, so
    // turning back works alike.
    wheel_rest_ += delta;
    const int notches = wheel_rest_ / WHEEL_DELTA;
    wheel_rest_ %= WHEEL_DELTA;
    if (notches == 0)
        return;
    if (horizontal) {
        scroll_to(first_line_, std::max(left_ + notches * static_cast<int>(lines) * char_width_, 0));
        return;
    }
    const long long step = lines == WHEEL_PAGESCROLL ? static_cast<long long>(visible_lines()) : lines;
    const long long first = static_cast<long long>(first_line_) - notches * step;
    scroll_to(static_cast<std::size_t>(std::max(first, 0LL)), left_);
}

void TextView::undo()
{
    edited(model_.undo());
}

void TextView::redo()
{
    edited(model_.redo());
}

void TextView::copy() const
{
    // With nothing selected, the clipboard keeps what it holds.
    if (model_.selected().empty())
        return;
    const std::u16string decoded = characters_.decode(model_.selected());
    set_clipboard_text(window_, {reinterpret_cast<const wchar_t*>(decoded.data()), decoded.size()});
}

void TextView::cut()
{
    if (model_.selected().empty())
        return;
    // Copying comes first, while the selection still has its text.
    copy();
    erase_selection();
}

void TextView::erase_selection()
{
    if (!model_.selected().empty())
        edited(model_.replace(model_.selection(), {}));
}

void TextView::paste()
{
    if (const std::optional<std::wstring> pasted = clipboard_text(window_); pasted && !pasted->empty())
        insert(*pasted);
}

void TextView::select_all()
{
    model_.select_all();
    moved();
}

void TextView::show_search()
{
    if (open_find_dialog != nullptr) {
        SetFocus(open_find_dialog);
        return;
    }
    const std::string_view selected = model_.selected();
    // A selection within one line becomes the text to search for, if it leaves room for the
    // closing NUL.
    if (!selected.empty() && selected.size() < find_text_.size()
        && selected.find("\r\n") == std::string_view::npos) {
        const std::u16string decoded = characters_.decode(selected);
        // Clears the former text: "cat" copied over "window" would otherwise read "catdow".
        std::fill(find_text_.begin(), find_text_.end(), L'\0');
        std::copy(decoded.begin(), decoded.end(), find_text_.begin());
    }
    // The dialog is modeless and uses this structure and find_text_ until it closes, so both are
    // members and not locals.
    find_ = FINDREPLACEW{};
    find_.lStructSize = sizeof find_;
    find_.hwndOwner = window_;
    find_.Flags = FR_DOWN | FR_HIDEWHOLEWORD;
    find_.lpstrFindWhat = find_text_.data();
    find_.wFindWhatLen = static_cast<WORD>(find_text_.size());
    open_find_dialog = FindTextW(&find_);
}

void TextView::on_find_message(const FINDREPLACEW& request)
{
    if (request.Flags & FR_DIALOGTERM) {
        // The handle is about to become invalid; translate and show_search go by this null.
        open_find_dialog = nullptr;
        SetFocus(window_);
        return;
    }
    if (request.Flags & FR_FINDNEXT) {
        last_needle_ = request.lpstrFindWhat;
        if (find(last_needle_, request.Flags & FR_DOWN ? text::Direction::forward : text::Direction::backward,
                (request.Flags & FR_MATCHCASE) != 0))
            move_find_dialog_off_selection();
        else
            MessageBeep(MB_ICONASTERISK);
    }
}

// The Find dialog never hides what it found: over it, the dialog moves
// below the box, or above it where the screen has no room below.
void TextView::move_find_dialog_off_selection() const
{
    RECT dialog{};
    if (open_find_dialog == nullptr || !GetWindowRect(open_find_dialog, &dialog))
        return;
    RECT found = character_rect(model_.selection().begin);
    found.right = character_rect(model_.selection().end).right;
    // The dialog's rectangle is in screen coordinates, so the found one is converted too, as its
    // two corner points.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&found), 2);
    RECT overlap{};
    if (!IntersectRect(&overlap, &dialog, &found))
        return;
    RECT box{};
    GetWindowRect(window_, &box);
    MONITORINFO monitor{sizeof monitor, {}, {}, 0};
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    const LONG height = dialog.bottom - dialog.top;
    // A dialog 200 high under a box ending at 700 fits a work area ending at 1040, so top is 700.
    // If the box spans 300 to 900, 1100 is too low and top becomes 100. With room on neither side,
    // it goes right below the found text.
    const LONG top = box.bottom + height <= monitor.rcWork.bottom ? box.bottom
        : box.top - height >= monitor.rcWork.top                  ? box.top - height
                                                                  : found.bottom;
    SetWindowPos(
        open_find_dialog, nullptr, dialog.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// From after the selection forward, from its start backward, round the ends.
bool TextView::find(const std::wstring& needle, text::Direction direction, bool match_case)
{
    // Callers may pass last_needle_ itself; assigning a string to itself leaves it unchanged.
    last_needle_ = needle;
    const text::Encoded encoded = characters_.encode(utf16(needle));
    if (encoded.unmappable || encoded.bytes.empty())
        return false;
    const text::Range selected = model_.selection();
    const std::optional<text::Range> found = text::find(model_.bytes(), encoded.bytes,
        direction == text::Direction::forward ? selected.end : selected.begin, direction,
        match_case ? nullptr : &characters_.folded());
    if (!found)
        return false;
    const std::size_t line = model_.line_of(found->begin);
    if (line < first_line_ || line >= first_line_ + visible_lines())
        scroll_to(line - std::min(line, visible_lines() / 3), left_);
    select(*found);
    return true;
}

void TextView::on_context_menu(POINT at)
{
    // From the keyboard (Shift+F10, the menu key) the menu opens at the caret.
    if (at.x == -1 && at.y == -1) {
        const RECT box = character_rect(model_.caret());
        at = {box.left, box.bottom};
        ClientToScreen(window_, &at);
    }
    const bool clipboard_holds_text = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    const HMENU menu = CreatePopupMenu();
    // An item's id is its place in the menu's table, from 1: 0 is no choice.
    UINT id = 0;
    for (const text::BoxMenuItem& item : text::box_menu) {
        if (item.separated)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        const bool enabled = text::available(item.command, model_, clipboard_holds_text);
        const std::wstring caption = from_utf8(item.caption) + L'\t' + from_utf8(item.keys);
        // Separators take no id, so the third item has id 3 and is found at index 2 below.
        AppendMenuW(
            menu, static_cast<UINT>(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED)), ++id, caption.c_str());
    }
    // TPM_RETURNCMD returns the chosen id here instead of sending WM_COMMAND, so the command runs
    // after the menu is destroyed.
    const auto chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (chosen > 0 && chosen <= std::size(text::box_menu))
        text::perform(text::box_menu[chosen - 1].command, *this);
}

} // namespace kelvadrin::win
