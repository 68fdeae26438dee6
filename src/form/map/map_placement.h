// Where the map window first opens: beside the form, so that it hides none
// of the fields the user types into while drawing on the map. Plain
// arithmetic on the windows' outer rectangles; each window only asks it.
#pragma once

namespace kelvadrin::map {

// A rectangle on the desktop, in pixels.
struct DesktopRect {
    int left = 0, top = 0, width = 0, height = 0;

    [[nodiscard]] constexpr int right() const noexcept { return left + width; }
    [[nodiscard]] constexpr int bottom() const noexcept { return top + height; }
};

struct DesktopPoint {
    int x = 0;
    int y = 0;
};

// The top left corner for a map window `width` by `height` (its frame
// included) beside the form's outer rectangle, `gap` apart, within `screen`
// (the work area of the form's monitor): right of the form, else left of it,
// below or above it, the first the screen has room for. Without room on any
// side, the place within the screen where it covers the least of the form,
// beside a side or a corner.
[[nodiscard]] DesktopPoint place_beside(
    const DesktopRect& form, int width, int height, const DesktopRect& screen, int gap) noexcept;

} // namespace kelvadrin::map
