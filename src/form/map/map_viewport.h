// Where the ground plane shows on a screen: x to the right, z upward, one
// scale on both axes. Plain arithmetic; the windows only ask it where things are.
#pragma once

#include <optional>

namespace kelvadrin::map {

struct WorldPoint {
    double x = 0;
    double z = 0;
};

// Pixels from the top left corner of the view.
struct ScreenPoint {
    double x = 0;
    double y = 0;
};

struct Bounds {
    double min_x = 0, min_z = 0, max_x = 0, max_z = 0;

    // The smallest bounds that hold both.
    [[nodiscard]] Bounds joined(const Bounds& other) const noexcept;
};

// Pixels from the top left corner of the view, left <= right, top <= bottom.
struct ScreenRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

class Viewport {
public:
    // The span of the map a view shows across its smaller side when there is
    // nothing to measure it by: no points, or one.
    static constexpr double default_span = 100;
    // Pixels per map unit. Zooming stops at these, unless the view is
    // already beyond them; showing everything goes below min_scale when
    // everything needs it.
    static constexpr double min_scale = 1e-4;
    static constexpr double max_scale = 1e4;

    // The view's size in pixels; the world point at its centre stays.
    void resize(int width, int height) noexcept;
    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }
    [[nodiscard]] double scale() const noexcept { return scale_; }

    // Shows all of the bounds, `margin` pixels clear of each edge, as large
    // as they fit (at most max_scale); one point (or none) at the centre with
    // default_span across, a line of points as long as it fits. Any finite
    // bounds fit, from one end of a double's range to the other.
    void fit(const std::optional<Bounds>& bounds, double margin) noexcept;
    // Zooms by `factor` (above 1 nearer), keeping the world point under `at` there.
    void zoom_about(ScreenPoint at, double factor) noexcept;
    // Moves the map with a pointer that moved by (dx, dy) pixels.
    void pan(double dx, double dy) noexcept;

    // Inline: a frame asks it for every point.
    [[nodiscard]] ScreenPoint to_screen(WorldPoint world) const noexcept
    {
        return {
            width_ / 2.0 + (world.x - centre_x_) * scale_, height_ / 2.0 - (world.z - centre_z_) * scale_};
    }
    [[nodiscard]] WorldPoint to_world(ScreenPoint screen) const noexcept
    {
        return {
            centre_x_ + (screen.x - width_ / 2.0) / scale_, centre_z_ - (screen.y - height_ / 2.0) / scale_};
    }

    // The bounds on the screen, cut at `slack` pixels beyond each edge of the
    // view: a rectangle reaching far beyond it, or to infinity, is drawn to
    // the edge, its border out of sight.
    [[nodiscard]] ScreenRect to_screen(const Bounds& bounds, double slack) const noexcept;

    // Where a picture drawn for `before` stands in this view when the view
    // has only been panned since (the same size and scale): the offset to
    // draw it at, as a drag moves the last picture until a new one is drawn.
    // Nothing after a zoom or a resize.
    [[nodiscard]] std::optional<ScreenPoint> offset_from(const Viewport& before) const noexcept;

private:
    void keep_centre_finite() noexcept;

    double centre_x_ = 0;
    double centre_z_ = 0;
    double scale_ = 1;
    int width_ = 1;
    int height_ = 1;
};

// A scale bar of a round length: 1, 2 or 5 times a power of ten map units,
// the longest that is at most `max_pixels` long at the view's scale.
struct ScaleBar {
    double units = 0;
    double pixels = 0;
};
[[nodiscard]] ScaleBar scale_bar(double scale, double max_pixels) noexcept;

} // namespace kelvadrin::map
