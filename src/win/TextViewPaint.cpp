// Painting the lines in view, the margin and the marks, into a bitmap first
// so that nothing flickers.
#include "TextView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelvadrin::win {
namespace {

// Composes the whole client area in memory, then copies the part asked for to the target. Each
// line is built in layers: the mark's background, the text, then the selection with the same text
// drawn again over it. The margin follows with its stripes and line numbers. Both passes walk the
// same rows from first_line_, so numbers and text stay level.
constexpr int mark_stripe = 4;

COLORREF mark_colour(text::Mark kind)
{
    return kind == text::Mark::failing ? RGB(0xF4, 0xC7, 0xC3) : RGB(0xD6, 0xEF, 0xD0);
}

COLORREF stripe_colour(text::Mark kind)
{
    return kind == text::Mark::failing ? RGB(0xC6, 0x28, 0x28) : RGB(0x2E, 0x7D, 0x32);
}

void fill(HDC dc, const RECT& area, COLORREF colour)
{
    // An opaque, empty text output fills the rectangle with the background colour, with no brush
    // to create and delete. The DC keeps that background colour afterwards.
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

} // namespace

void TextView::paint(HDC target, const RECT& area) const
{
    RECT client{};
    GetClientRect(window_, &client);
    const HDC dc = CreateCompatibleDC(target);
    // At least one pixel each way, as a client area can be empty. The bitmap is made for the
    // target, because a new memory DC is monochrome and would give a bitmap without colours.
    const HBITMAP bitmap
        = CreateCompatibleBitmap(target, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    const HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    const HGDIOBJ old_font = SelectObject(dc, font_);
    fill(dc, client, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    // One row more than visible_lines(), for a line cut off by the bottom edge.
    const std::size_t rows = visible_lines() + 1;
    for (std::size_t row = 0; row < rows && first_line_ + row < model_.lines(); ++row)
        paint_line(dc, first_line_ + row, static_cast<int>(row) * line_height_, client);
    paint_margin(dc, client);
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc, area.left,
        area.top, SRCCOPY);
    // The former objects go back first: a bitmap still selected into a DC cannot be deleted.
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void TextView::paint_line(HDC dc, std::size_t line, int y, const RECT& client) const
{
    const int left = margin_width();
    const RECT band{left, y, client.right, y + line_height_};
    // Failing comes last, so its colour covers that of changed on a line with both marks.
    for (const text::Mark kind : {text::Mark::changed, text::Mark::failing}) {
        if (model_.marked(kind, line))
            fill(dc, band, mark_colour(kind));
    }
    // The bytes in view, each in a cell of its own: a tab as blanks to the
    // next stop, and a character from another font no wider than the rest.
    const std::string_view bytes = model_.line(line);
    const auto first_column = static_cast<std::size_t>(left_ / char_width_);
    // Two columns more, for cells cut by either edge. Scrolled 25 pixels with cells of 10, a width
    // of 100 runs from column 2 up to, but not including, 14.
    const std::size_t last_column
        = first_column + static_cast<std::size_t>((client.right - left) / char_width_) + 2;
    std::wstring shown;
    std::size_t column = 0, shown_from = 0;
    bool started = false;
    for (std::size_t i = 0; i < bytes.size() && column < last_column; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // With stops every 4 columns, a tab at column 6 is 2 wide, and one at column 8 is 4 wide.
        const std::size_t width = byte == '\t' ? text::tab_width - column % text::tab_width : 1;
        // A tab that begins left of the view but reaches into it is taken whole, so shown_from can
        // lie before first_column. The clipping at the band cuts off the excess.
        if (column + width > first_column) {
            if (!started) {
                started = true;
                shown_from = column;
            }
            shown.append(byte == '\t' ? width : 1,
                byte == '\t' ? L' ' : static_cast<wchar_t>(characters_.shown(byte)));
        }
        column += width;
    }
    const std::vector<INT> cells(shown.size(), char_width_);
    const int x = text_left() + static_cast<int>(shown_from) * char_width_;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &band, shown.c_str(), static_cast<UINT>(shown.size()), cells.data());
    // The selection's part of the line, the break as a blank after its end.
    const text::Range selected = model_.selection();
    const std::size_t start = model_.line_start(line);
    const std::size_t end = model_.line_end(line);
    const std::size_t next = line + 1 < model_.lines() ? model_.line_start(line + 1) : model_.size();
    const std::size_t from = std::max(selected.begin, start);
    const std::size_t to = std::min(selected.end, next);
    // The selection has no part in this line.
    if (from >= to)
        return;
    // Offsets are held to the line's end, and a selection past it adds one cell. With text at 10
    // to 15 and the next line at 17, selecting 12 to 17 covers 12 to 15 and a blank. The last line
    // has no break and gets no blank.
    RECT highlight{x_of(std::min(from, end)), y, x_of(std::min(to, end)) + (to > end ? char_width_ : 0),
        y + line_height_};
    IntersectRect(&highlight, &highlight, &band);
    // Out of focus (the Find dialog's turn) the selection stays in sight, lighter.
    const bool focused = GetFocus() == window_;
    const COLORREF full = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // One part of the first colour to two of the second: 0 and 255 give 170.
    const auto blend = [](BYTE a, BYTE b) { return static_cast<BYTE>((a + 2 * b) / 3); };
    const COLORREF light = RGB(blend(GetRValue(full), GetRValue(window)),
        blend(GetGValue(full), GetGValue(window)), blend(GetBValue(full), GetBValue(window)));
    fill(dc, highlight, focused ? full : light);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // The same string at the same x, clipped to the highlight, so the letters do not shift when
    // selected.
    ExtTextOutW(
        dc, x, y, ETO_CLIPPED, &highlight, shown.c_str(), static_cast<UINT>(shown.size()), cells.data());
}

void TextView::paint_margin(HDC dc, const RECT& client) const
{
    const int width = margin_width();
    fill(dc, {0, 0, width, client.bottom}, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    const std::size_t rows = visible_lines() + 1;
    const std::size_t caret_line = model_.line_of(model_.caret());
    // The x given below is then the right edge of a number, which lines up numbers of different
    // lengths.
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    for (std::size_t row = 0; row < rows && first_line_ + row < model_.lines(); ++row) {
        const std::size_t line = first_line_ + row;
        const int y = static_cast<int>(row) * line_height_;
        for (const text::Mark kind : {text::Mark::changed, text::Mark::failing}) {
            if (model_.marked(kind, line))
                fill(dc, {width - mark_stripe, y, width, y + line_height_}, stripe_colour(kind));
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(line == caret_line ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        const std::wstring number = std::to_wstring(line + 1);
        // With a margin of 50 and characters 8 wide, numbers end at 42, clear of the stripe that
        // begins at 46.
        ExtTextOutW(dc, width - mark_stripe - char_width_ / 2, y, 0, nullptr, number.c_str(),
            static_cast<UINT>(number.size()), nullptr);
    }
    SetTextAlign(dc, TA_LEFT | TA_TOP);
}

} // namespace kelvadrin::win
