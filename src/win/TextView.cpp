// The view's window, its text and its scrolling; painting is in
// TextViewPaint.cpp and input in TextViewInput.cpp.
#include "TextView.h"

#include "lines.h"

#include <imm.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace kelvadrin::win {
namespace {

constexpr int text_padding = 4;
constexpr int mark_stripe = 4;
constexpr UINT_PTR drag_timer = 1;

// The number is given by the system at run time and asked for once. It is zero if the registration
// failed, which handle_message checks for.
UINT find_message()
{
    static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
    return message;
}

// The casts through short keep the sign: during a drag above the window y = -5 arrives as 65531 in
// the word and must become -5 again.
POINT point_of(LPARAM lparam)
{
    return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

// Counts the divisions by ten until one digit is left: 1234 goes to 123, 12 and 1, which gives 4.
// Zero counts as one digit.
int digits(std::size_t number)
{
    int count = 1;
    for (; number >= 10; number /= 10)
        ++count;
    return count;
}

} // namespace

// May be called again: a class already registered for this module is found first and left as it
// is.
void TextView::register_class()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, class_name, &existing))
        return;
    WNDCLASSEXW view{};
    view.cbSize = sizeof view;
    // Without this style a double click would arrive as two plain presses, and WM_LBUTTONDBLCLK,
    // which selects a word, would not come.
    view.style = CS_DBLCLKS;
    view.lpfnWndProc = procedure;
    view.hInstance = instance;
    view.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    view.lpszClassName = class_name;
    if (!RegisterClassExW(&view))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "RegisterClassExW");
}

// The class name is checked before the user data is read, because a window of another class may
// keep anything there. The result is also null for a window of this class whose view is not yet
// made or already deleted.
TextView* TextView::of(HWND window) noexcept
{
    wchar_t name[32] = {};
    if (window == nullptr || GetClassNameW(window, name, 32) == 0 || lstrcmpW(name, class_name) != 0)
        return nullptr;
    return reinterpret_cast<TextView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Builds the table by asking the system for the character of one byte at a time, then lowers a
// copy of the whole. A code page that cannot be queried, or that has characters of more than one
// byte, gives Windows-1252.
text::CharacterTable TextView::system_characters()
{
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1)
        return {text::windows_1252(), text::windows_1252()};
    text::ByteCharacters characters{};
    for (std::size_t b = 0; b < characters.size(); ++b) {
        const char byte = static_cast<char>(b);
        wchar_t character = static_cast<wchar_t>(b);
        // A byte without a character keeps its own code, as Windows-1252's unassigned ones do.
        if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) != 1)
            character = static_cast<wchar_t>(b);
        characters[b] = static_cast<char16_t>(character);
    }
    text::ByteCharacters lower = characters;
    // CharLowerBuffW works in place by length, so the NUL of byte 0 does not end it and each
    // lowered character stays at the index of its byte.
    std::wstring folded(lower.begin(), lower.end());
    CharLowerBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    std::copy(folded.begin(), folded.end(), lower.begin());
    return {characters, lower};
}

TextView::TextView(HWND window)
    : window_(window)
    , characters_(system_characters())
{
}

// The window owns its view from its first message to its last, as an edit
// control owns its text.
LRESULT CALLBACK TextView::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* view = reinterpret_cast<TextView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The view is made here and its pointer stored with the window, where later messages find it.
    // Messages that come earlier find null and go to the default procedure.
    if (message == WM_NCCREATE) {
        try {
            view = new TextView(window);
        } catch (...) {
            // FALSE makes the creation of the window fail, so no window of the class lives on
            // without a view.
            return FALSE;
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    }
    if (view == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    LRESULT result = 0;
    try {
        result = view->handle_message(message, wparam, lparam);
    } catch (...) {
        // Nothing crosses the system's frames; an edit that failed changed nothing.
        result = 0;
    }
    // Comes after handle_message, which still uses the view to free its font. The pointer is
    // cleared before the delete so that a later message finds null rather than freed memory.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete view;
    }
    return result;
}

// The bytes stay as they are; only how they are shown and converted changes, so the parent is not
// told of an edit.
void TextView::set_characters(const text::CharacterTable& characters)
{
    characters_ = characters;
    InvalidateRect(window_, nullptr, FALSE);
}

bool TextView::set_bytes(std::string_view bytes)
{
    return set_bytes_as(model_.assign(bytes));
}

bool TextView::take_bytes(std::string&& bytes)
{
    return set_bytes_as(model_.take(std::move(bytes)));
}

// Both ways of filling the box end here. The scroll position goes back to the top left before
// edited() works out the bars and the caret from it; a refused fill leaves the position alone.
bool TextView::set_bytes_as(bool taken)
{
    if (!taken)
        return false;
    first_line_ = 0;
    left_ = 0;
    edited(true);
    return true;
}

std::wstring TextView::text() const
{
    const std::u16string decoded = characters_.decode(model_.bytes());
    return {decoded.begin(), decoded.end()};
}

// A line past the end is ignored. moved() comes last, so the caret's column is brought into view
// as well.
void TextView::put_caret_on_line(std::size_t line)
{
    if (line >= model_.lines())
        return;
    model_.set_caret(model_.line_start(line));
    // A line out of view comes to a third of the way down.
    if (line < first_line_ || line >= first_line_ + visible_lines())
        scroll_to(line - std::min(line, visible_lines() / 3), left_);
    moved();
}

void TextView::select_line(std::size_t line)
{
    model_.select_line(line);
    moved();
}

void TextView::set_caret(std::size_t offset, bool extend)
{
    model_.set_caret(offset, extend);
    moved();
}

void TextView::select(text::Range range)
{
    model_.select(range);
    moved();
}

void TextView::set_marks(text::Mark kind, std::vector<std::size_t> lines)
{
    model_.set_marks(kind, std::move(lines));
    InvalidateRect(window_, nullptr, FALSE);
}

// Counts whole lines only: a height of 100 with lines of 16 gives 6. It is at least 1, even in a
// window of no height, so that there is always a row to hold the caret.
std::size_t TextView::visible_lines() const noexcept
{
    RECT client{};
    GetClientRect(window_, &client);
    return static_cast<std::size_t>(std::max<LONG>((client.bottom - client.top) / line_height_, 1));
}

// The common end of a change to the text; a refused one passes false and has no effect here. The
// parent is told last because SendMessageW runs its handler at once, and that handler then finds
// the scroll position and caret up to date.
void TextView::edited(bool taken)
{
    if (!taken)
        return;
    update_scroll_bars();
    ensure_caret_visible();
    InvalidateRect(window_, nullptr, FALSE);
    notify_parent(EN_CHANGE);
}

// The counterpart of edited() for a caret or selection that moved while the text stayed: no
// EN_CHANGE.
void TextView::moved()
{
    ensure_caret_visible();
    InvalidateRect(window_, nullptr, FALSE);
}

void TextView::notify_parent(WORD notification) const
{
    if (const HWND parent = GetParent(window_))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), notification),
            reinterpret_cast<LPARAM>(window_));
}

int TextView::margin_width() const
{
    return (std::max(digits(model_.lines()), 3) + 1) * char_width_ + mark_stripe;
}

// Where column 0 lies in the client area; negative once the view is scrolled right by more than
// the margin and padding.
int TextView::text_left() const
{
    return margin_width() + text_padding - left_;
}

int TextView::x_of(std::size_t offset) const
{
    return text_left() + static_cast<int>(model_.column(offset)) * char_width_;
}

// A tab reaches to the next multiple of text::tab_width, so its box narrows the nearer it starts
// to that stop. The offset at the end of the text gets a box one character wide, which the caret
// needs. Both line numbers are cast before subtracting so that a line above the view gets a
// negative y.
RECT TextView::character_rect(std::size_t offset) const
{
    const int y = (static_cast<int>(model_.line_of(offset)) - static_cast<int>(first_line_)) * line_height_;
    const bool tab = offset < model_.size() && model_.bytes()[offset] == '\t';
    const int width = tab ? static_cast<int>(text::tab_width - model_.column(offset) % text::tab_width) : 1;
    const int x = x_of(offset);
    return {x, y, x + width * char_width_, y + line_height_};
}

std::size_t TextView::offset_at(POINT point) const
{
    // Plain division would round -1 to row 0. With lines of 16, this form puts y from -1 to -16 in
    // row -1 and -17 in row -2, so that a drag above the view reaches the line before the first.
    const long long row = point.y < 0 ? -1 - (-point.y - 1) / line_height_ : point.y / line_height_;
    const long long line = std::clamp<long long>(
        static_cast<long long>(first_line_) + row, 0, static_cast<long long>(model_.lines()) - 1);
    const int x = point.x - text_left();
    // Half a character is added to reach the nearer edge: at a width of 8, x = 3 gives column 0
    // and x = 4 gives column 1. Points left of the text count as column 0.
    const auto column = static_cast<std::size_t>(std::max((x + char_width_ / 2) / char_width_, 0));
    return model_.offset_at_column(static_cast<std::size_t>(line), column);
}

// Brings first_line_ and left_ back into range as well as setting the bars, so it must run after
// any change of text, font or window size and before they are used to place or paint something.
void TextView::update_scroll_bars()
{
    // The longest line is asked for once per revision of the text; scrolling and resizing use the
    // value kept.
    if (measured_revision_ != model_.revision()) {
        longest_line_ = model_.longest_line();
        measured_revision_ = model_.revision();
    }
    RECT client{};
    GetClientRect(window_, &client);
    const std::size_t rows = visible_lines();
    // The last page stays full: 100 lines with 30 rows allow 70 as the first line, and 10 lines
    // allow only 0. The bar's own limit agrees, 99 - 30 + 1 = 70.
    const std::size_t most_first = model_.lines() - std::min(model_.lines(), rows);
    first_line_ = std::min(first_line_, most_first);
    set_scroll_bar(SB_VERT, static_cast<int>(std::min<std::size_t>(model_.lines() - 1, INT_MAX)),
        static_cast<int>(rows), static_cast<int>(first_line_));
    const int text_width = std::max<int>(client.right - margin_width() - text_padding, 1);
    // One column more than the longest line leaves room for the caret behind its last character.
    // The cap keeps the product within an int.
    const auto widest = static_cast<int>(
        std::min<std::size_t>((longest_line_ + 1) * static_cast<std::size_t>(char_width_), 1 << 30));
    left_ = std::clamp(left_, 0, std::max(widest - text_width, 0));
    set_scroll_bar(SB_HORZ, widest, text_width, left_);
}

// Only a bar whose range, page or place changed is set: setting one redraws it.
void TextView::set_scroll_bar(int bar, int most, int page, int position)
{
    ScrollBar& known = bar == SB_VERT ? vertical_ : horizontal_;
    if (known.most == most && known.page == page && known.position == position)
        return;
    known = {most, page, position};
    // SIF_DISABLENOSCROLL greys a bar that has nothing to scroll instead of hiding it, so the
    // client area does not change size under the measurements just made.
    SCROLLINFO info{
        sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, most, static_cast<UINT>(page), position, 0};
    SetScrollInfo(window_, bar, &info, TRUE);
}

// The values may lie out of range: update_scroll_bars() limits them, and must do so before the
// caret is placed from them.
void TextView::scroll_to(std::size_t first_line, int left)
{
    first_line_ = first_line;
    left_ = left;
    update_scroll_bars();
    place_caret();
    InvalidateRect(window_, nullptr, FALSE);
}

// Scrolls as little as needed vertically, but in larger steps sideways. The bars are updated
// first, since a shortened text may have left first_line_ beyond its end.
void TextView::ensure_caret_visible()
{
    update_scroll_bars();
    const std::size_t line = model_.line_of(model_.caret());
    std::size_t first = first_line_;
    if (line < first)
        first = line;
    else if (line >= first + visible_lines())
        first = line - visible_lines() + 1;
    RECT client{};
    GetClientRect(window_, &client);
    // Measured from the start of the text, as left_ is, not from the window's edge.
    const int x = static_cast<int>(model_.column(model_.caret())) * char_width_;
    const int width = std::max<int>(client.right - margin_width() - text_padding - char_width_, char_width_);
    int left = left_;
    // Going a quarter of the width further than needed avoids a scroll at every key. With a width
    // of 400, x = 1000 gives left = 700, which leaves the caret 100 pixels of room; going back, x
    // = 200 gives 100.
    if (x < left)
        left = std::max(x - width / 4, 0);
    else if (x > left + width)
        left = x - width + width / 4;
    // Called even when neither value changed, since it also moves the system caret to its new
    // place.
    scroll_to(first, left);
}

void TextView::place_caret() const
{
    // The system caret is shared by the windows of a thread, so without the focus this would move
    // another window's caret.
    if (GetFocus() != window_)
        return;
    const RECT box = character_rect(model_.caret());
    // Over the margin it would hide a number: out of sight instead.
    SetCaretPos(box.left < margin_width() ? -100 : box.left, box.top);
    // Input methods open their composition window at this point, so it has to follow the caret.
    if (const HIMC context = ImmGetContext(window_)) {
        COMPOSITIONFORM form{CFS_POINT, {box.left, box.top}, {}};
        ImmSetCompositionWindow(context, &form);
        ImmReleaseContext(window_, context);
    }
}

// Takes only the height from the owner's font and makes a fixed pitch font of it, because x_of()
// and offset_at() count in columns of one width. Null, or a handle that is no font, takes the
// height of the system's default one.
void TextView::set_font(HFONT font)
{
    given_font_ = font;
    LOGFONTW given{};
    if (font == nullptr || GetObjectW(font, sizeof given, &given) == 0)
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof given, &given);
    LOGFONTW fixed{};
    // A negative height measures the characters and a positive one the whole cell, so each has its
    // own minimum: -11 becomes -12, -20 stays, and 0 becomes 14.
    fixed.lfHeight = given.lfHeight < 0 ? std::min(given.lfHeight, -12L) : std::max(given.lfHeight, 14L);
    fixed.lfWeight = FW_NORMAL;
    fixed.lfCharSet = DEFAULT_CHARSET;
    fixed.lfQuality = CLEARTYPE_QUALITY;
    fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(fixed.lfFaceName, L"Consolas", LF_FACESIZE);
    const HFONT made = CreateFontIndirectW(&fixed);
    // The old font is deleted only once the new one exists; on failure the view keeps its font and
    // measurements.
    if (made == nullptr)
        return;
    if (font_ != nullptr)
        DeleteObject(font_);
    font_ = made;
    const HDC dc = GetDC(window_);
    const HGDIOBJ before = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE zero{};
    GetTextExtentPoint32W(dc, L"0", 1, &zero);
    // The font must be out of the device context before that is released, or a later DeleteObject
    // on it could fail.
    SelectObject(dc, before);
    ReleaseDC(window_, dc);
    // Height and width are divisors elsewhere, so neither may be zero.
    line_height_ = std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
    char_width_ = std::max<int>(zero.cx, 1);
    ascent_ = metrics.tmAscent;
    // A caret's height is fixed when it is created, so a focused view needs a new one. It starts
    // hidden until shown.
    if (GetFocus() == window_) {
        CreateCaret(window_, nullptr, 2, line_height_);
        ShowCaret(window_);
    }
    update_scroll_bars();
    place_caret();
    InvalidateRect(window_, nullptr, FALSE);
}

LRESULT TextView::handle_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    // A number known only at run time cannot be a case label. The test against zero keeps WM_NULL
    // from being taken for a Find message when registration failed.
    if (message == find_message() && message != 0) {
        on_find_message(*reinterpret_cast<const FINDREPLACEW*>(lparam));
        return 0;
    }
    switch (message) {
    case WM_CREATE: {
        // Comes first, because the scroll bars below are worked out from the font's measurements.
        set_font(nullptr);
        // The text it is made with, as an edit control's: no edit to undo, nothing told.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        const std::wstring_view given = create->lpszName != nullptr ? create->lpszName : L"";
        const text::Encoded encoded
            = characters_.encode({reinterpret_cast<const char16_t*>(given.data()), given.size()});
        // A title with a character the table lacks leaves the box empty, and the window is still
        // made.
        if (!encoded.unmappable)
            model_.assign(encoded.bytes);
        update_scroll_bars();
        return 0;
    }
    case WM_NCDESTROY:
        if (font_ != nullptr)
            DeleteObject(font_);
        // Goes on to the default procedure, which has its own part in the destruction. given_font_
        // is not deleted, as it belongs to the owner.
        break;
    case WM_SETTEXT: {
        const std::wstring_view given = lparam != 0 ? reinterpret_cast<const wchar_t*>(lparam) : L"";
        const text::Encoded encoded
            = characters_.encode({reinterpret_cast<const char16_t*>(given.data()), given.size()});
        // All or nothing: one character without a byte refuses the whole text. Unlike the text
        // given at creation, this goes through edited() and so tells the parent.
        return !encoded.unmappable && set_bytes(encoded.bytes) ? TRUE : FALSE;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(std::min<std::size_t>(model_.size(), INT_MAX));
    case WM_GETTEXT: {
        // The size includes the NUL, so zero has no room even for that and would wrap in the
        // subtraction below. A size of 5 copies 4 characters and returns 4.
        if (wparam == 0)
            return 0;
        const std::wstring whole = text();
        const std::size_t copied = std::min<std::size_t>(whole.size(), wparam - 1);
        auto* out = reinterpret_cast<wchar_t*>(lparam);
        std::copy_n(whole.begin(), copied, out);
        out[copied] = L'\0';
        return static_cast<LRESULT>(copied);
    }
    case WM_SETFONT:
        set_font(reinterpret_cast<HFONT>(wparam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(given_font_);
    case EM_SETLIMITTEXT: // 0: no limit of its own, as an edit control has none to speak of
        model_.set_limit(wparam == 0 ? text::no_limit : static_cast<std::size_t>(wparam));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(
            std::min(model_.limit(), static_cast<std::size_t>(std::numeric_limits<LRESULT>::max())));
    case EM_SETSEL: {
        // As an edit control: -1 for the start selects nothing, for the end the text's end.
        const auto start = static_cast<LONG_PTR>(wparam);
        const auto end = static_cast<LONG_PTR>(lparam);
        const std::size_t size = model_.size();
        // A negative offset stands for the end of the text and a larger one is cut to it, so 0 and
        // -1 select everything.
        const auto at = [size](LONG_PTR offset) {
            return offset < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(offset), size);
        };
        if (start < 0)
            set_caret(model_.caret());
        else
            select({at(start), at(end)});
        return 0;
    }
    case EM_REPLACESEL:
        insert(lparam != 0 ? reinterpret_cast<const wchar_t*>(lparam) : L"");
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(model_.lines());
    case EM_LINEFROMCHAR: // -1: the caret's line, or the selection's first
        return static_cast<LRESULT>(
            model_.line_of(static_cast<LONG_PTR>(wparam) < 0 ? model_.selection().begin
                                                             : std::min<std::size_t>(wparam, model_.size())));
    case EM_LINEINDEX: { // -1: the caret's line
        const std::size_t line = static_cast<LONG_PTR>(wparam) < 0 ? model_.line_of(model_.caret()) : wparam;
        return line < model_.lines() ? static_cast<LRESULT>(model_.line_start(line)) : -1;
    }
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(first_line_);
    case EM_SCROLLCARET:
        ensure_caret_visible();
        return TRUE;
    case EM_GETSEL: {
        const text::Range range = model_.selection();
        if (wparam != 0)
            *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(range.begin);
        if (lparam != 0)
            *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(range.end);
        // The packed result has 16 bits for each end, so larger offsets show as 65535; the
        // pointers, each of them optional, receive 32 bits.
        return MAKELRESULT(
            std::min<std::size_t>(range.begin, 0xFFFF), std::min<std::size_t>(range.end, 0xFFFF));
    }
    case WM_COPY:
        copy();
        return 0;
    case WM_CUT:
        cut();
        return 0;
    case WM_PASTE:
        paste();
        return 0;
    case WM_CLEAR:
        erase_selection();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        undo();
        return TRUE;
    case WM_GETDLGCODE: {
        // DLGC_WANTTAB is left out, so in a dialog Tab moves the focus.
        LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        // Enter breaks the line rather than pressing a dialog's button.
        const auto* key = reinterpret_cast<const MSG*>(lparam);
        if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_SIZE:
        update_scroll_bars();
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, so the system does not clear it before each paint,
        // which would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT painting{};
        // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
        const HDC dc = BeginPaint(window_, &painting);
        paint(dc, painting.rcPaint);
        EndPaint(window_, &painting);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(window_, &client);
        paint(reinterpret_cast<HDC>(wparam), client);
        return 0;
    }
    case WM_SETFOCUS:
        // Created on gaining the focus and destroyed on losing it, and shown only after it is
        // placed, so it does not appear at a wrong spot first.
        CreateCaret(window_, nullptr, 2, line_height_);
        place_caret();
        ShowCaret(window_);
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        on_scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wparam));
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        on_wheel(GET_WHEEL_DELTA_WPARAM(wparam), message == WM_MOUSEHWHEEL);
        return 0;
    case WM_KEYDOWN:
        on_key(wparam);
        return 0;
    case WM_CHAR:
        on_char(static_cast<wchar_t>(wparam));
        return 0;
    case WM_LBUTTONDOWN:
        on_mouse_down(point_of(lparam), (wparam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        last_double_click_ = GetMessageTime();
        model_.select_word(offset_at(point_of(lparam)));
        moved();
        return 0;
    case WM_MOUSEMOVE:
        // Without the capture no drag is under way, and a passing mouse must not select.
        if (GetCapture() == window_)
            on_mouse_move(point_of(lparam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window_)
            ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // ReleaseCapture leads here too, so the timer stops however the drag ends, even when
        // another window takes the capture.
        KillTimer(window_, drag_timer);
        return 0;
    case WM_TIMER:
        if (wparam == drag_timer) {
            const std::size_t lines = model_.lines();
            // While the mouse rests above or below the lines no move messages come, so each tick
            // scrolls one line and then repeats the last position to extend the selection. With 30
            // rows of 16 pixels, scrolling down starts at y = 480.
            if (last_mouse_.y < 0 && first_line_ > 0)
                scroll_to(first_line_ - 1, left_);
            else if (last_mouse_.y >= static_cast<LONG>(visible_lines()) * line_height_
                && first_line_ + 1 < lines)
                scroll_to(first_line_ + 1, left_);
            on_mouse_move(last_mouse_);
        }
        return 0;
    case WM_CONTEXTMENU:
        // In screen coordinates; the (-1, -1) that the keyboard sends comes through point_of()
        // unchanged.
        on_context_menu(point_of(lparam));
        return 0;
    case WM_SETCURSOR:
        // Other parts, such as the scroll bars, are left to the default procedure. The message
        // carries no position, so the pointer's is asked for and converted.
        if (LOWORD(lparam) == HTCLIENT) {
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(window_, &at);
            SetCursor(LoadCursorW(nullptr, at.x < margin_width() ? IDC_ARROW : IDC_IBEAM));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

} // namespace kelvadrin::win
