// Scroll bars for a window whose client area is smaller than the area its
// controls cover. The controls keep their size and move with the scrolling.
#pragma once

#include <windows.h>

namespace kelvadrin::win {

class FormScroller {
public:
    // The area the controls cover, from the client area's top left corner.
    void set_extent(SIZE extent) noexcept { extent_ = extent; }
    [[nodiscard]] SIZE extent() const noexcept { return extent_; }

    // The scroll position: how far the controls are moved up and left.
    [[nodiscard]] POINT position() const noexcept { return position_; }
    // For a new resolution, once the controls are placed for it: their area
    // and the position they are placed at. update() then fits the bars.
    void rescaled(SIZE extent, POINT position) noexcept
    {
        extent_ = extent;
        position_ = position;
    }

    // After a change of size: shows or hides the bars and keeps the controls
    // in reach.
    void update(HWND window);

    // WM_HSCROLL (SB_HORZ) and WM_VSCROLL (SB_VERT).
    void scroll(HWND window, int bar, WORD request);

private:
    [[nodiscard]] SIZE page(HWND window) const;
    void scroll_to(HWND window, POINT position);

    SIZE extent_{};
    POINT position_{};
    bool updating_ = false;
};

} // namespace kelvadrin::win
