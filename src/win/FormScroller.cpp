/*
 * Moves a window's child controls under two scroll bars and keeps the bars in step with them.
 * update() answers size changes and scroll() answers the bars' messages. Both clamp the wanted
 * position to the extent less the page, then let scroll_to() store it and shift the controls by
 * the difference. The extent has to be set before either can give a useful result.
 */
#include "FormScroller.h"

#include <algorithm>

namespace kelvadrin::win {
namespace {

constexpr int line_step = 16;

// Scroll ranges include both ends, so an extent of 510 runs from 0 to 509. Windows hides the bar
// once the page covers that whole range.
void set_bar(HWND window, int bar, int extent, int page, int position)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = extent - 1;
    info.nPage = static_cast<UINT>(std::max(page, 0));
    info.nPos = position;
    SetScrollInfo(window, bar, &info, TRUE);
}

// An extent no larger than the page leaves 0 as the only position.
int clamp_position(int position, int extent, int page)
{
    return std::clamp(position, 0, std::max(extent - page, 0));
}

} // namespace

// The client area the window will have once the bars it needs show: a bar
// narrows the area, which may call for the other one.
SIZE FormScroller::page(HWND window) const
{
    RECT client{};
    GetClientRect(window, &client);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const int bar_width = GetSystemMetrics(SM_CXVSCROLL);
    const int bar_height = GetSystemMetrics(SM_CYHSCROLL);
    // The area without bars.
    const SIZE whole{client.right + (style & WS_VSCROLL ? bar_width : 0),
        client.bottom + (style & WS_HSCROLL ? bar_height : 0)};
    bool horizontal = false;
    bool vertical = false;
    // The second pass lets one bar call for the other. With 600 x 500 whole, bars of 17 and an
    // extent of 590 x 510, the first pass finds only the vertical bar; the second finds 590 > 583
    // and adds the horizontal one.
    for (int pass = 0; pass < 2; ++pass) {
        horizontal = extent_.cx > whole.cx - (vertical ? bar_width : 0);
        vertical = extent_.cy > whole.cy - (horizontal ? bar_height : 0);
    }
    return {whole.cx - (vertical ? bar_width : 0), whole.cy - (horizontal ? bar_height : 0)};
}

void FormScroller::update(HWND window)
{
    // Showing or hiding a bar sends WM_SIZE, which comes back here; the page
    // already counts the bars.
    if (updating_)
        return;
    updating_ = true;
    const SIZE page_size = page(window);
    const POINT position{clamp_position(position_.x, extent_.cx, page_size.cx),
        clamp_position(position_.y, extent_.cy, page_size.cy)};
    // A window enlarged while scrolled to its end gets a smaller limit here, so the controls move
    // back into the space gained.
    scroll_to(window, position);
    set_bar(window, SB_HORZ, extent_.cx, page_size.cx, position_.x);
    set_bar(window, SB_VERT, extent_.cy, page_size.cy, position_.y);
    updating_ = false;
}

void FormScroller::scroll(HWND window, int bar, WORD request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    int position = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (request) {
    case SB_LINEUP:
        position -= line_step;
        break;
    case SB_LINEDOWN:
        position += line_step;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        // Past the last valid position; the clamp below brings it back to extent less page.
        position = info.nMax;
        break;
    default:
        return;
    }
    const int extent = bar == SB_HORZ ? extent_.cx : extent_.cy;
    position = clamp_position(position, extent, page);
    scroll_to(window, bar == SB_HORZ ? POINT{position, position_.y} : POINT{position_.x, position});
    SetScrollPos(window, bar, position, TRUE);
}

void FormScroller::scroll_to(HWND window, POINT position)
{
    // Old less new: going from 0 to 16 gives -16, which moves the controls up or left.
    const int dx = position_.x - position.x;
    const int dy = position_.y - position.y;
    if (dx == 0 && dy == 0)
        return;
    position_ = position;
    ScrollWindowEx(
        window, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

} // namespace kelvadrin::win
