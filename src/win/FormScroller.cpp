#include "FormScroller.h"

#include <algorithm>

namespace kelvadrin::win {
namespace {

constexpr int line_step = 16;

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

int clamp_position(int position, int extent, int page)
{
    return std::clamp(position, 0, std::max(extent - page, 0));
}

} // namespace

void FormScroller::update(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    // Showing one bar narrows the client area, which may call for the other:
    // each call of set_bar comes back here through WM_SIZE.
    const POINT position{clamp_position(position_.x, extent_.cx, client.right),
        clamp_position(position_.y, extent_.cy, client.bottom)};
    scroll_to(window, position);
    set_bar(window, SB_HORZ, extent_.cx, client.right, position_.x);
    set_bar(window, SB_VERT, extent_.cy, client.bottom, position_.y);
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
    const int dx = position_.x - position.x;
    const int dy = position_.y - position.y;
    if (dx == 0 && dy == 0)
        return;
    position_ = position;
    ScrollWindowEx(
        window, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

} // namespace kelvadrin::win
