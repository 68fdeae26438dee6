/*
 * Keeps the mapping between the ground plane and a view as three values: the world point at the
 * centre and the scale. Fitting, zooming and panning rewrite them, and to_screen and to_world read
 * them. World z grows upward but screen y downward, so the vertical terms take the opposite sign
 * to the horizontal ones.
 */
#include "map_view.h"

#include <algorithm>
#include <cmath>

namespace kelvadrin::map {

Bounds Bounds::joined(const Bounds& other) const noexcept
{
    return {std::min(min_x, other.min_x), std::min(min_z, other.min_z), std::max(max_x, other.max_x),
        std::max(max_z, other.max_z)};
}

void MapView::resize(int width, int height) noexcept
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void MapView::fit(const std::optional<Bounds>& bounds, double margin) noexcept
{
    // Margins wider than the view still leave one pixel of room, so the scale stays above zero.
    const double room_x = std::max(width_ - 2 * margin, 1.0);
    const double room_y = std::max(height_ - 2 * margin, 1.0);
    const Bounds b = bounds.value_or(Bounds{});
    centre_x_ = (b.min_x + b.max_x) / 2;
    centre_z_ = (b.min_z + b.max_z) / 2;
    const double span_x = b.max_x - b.min_x;
    const double span_z = b.max_z - b.min_z;
    double scale = std::min(room_x, room_y) / default_span;
    if (span_x > 0 && span_z > 0)
        scale = std::min(room_x / span_x, room_y / span_z);
    else if (span_x > 0)
        scale = room_x / span_x;
    else if (span_z > 0)
        scale = room_y / span_z;
    scale_ = std::clamp(scale, min_scale, max_scale);
}

void MapView::zoom_about(ScreenPoint at, double factor) noexcept
{
    // Taken at the old scale, so it has to come before scale_ changes.
    const WorldPoint held = to_world(at);
    scale_ = std::clamp(scale_ * factor, min_scale, max_scale);
    // The centre moves so that `held` is under `at` again.
    centre_x_ = held.x - (at.x - width_ / 2.0) / scale_;
    centre_z_ = held.z + (at.y - height_ / 2.0) / scale_;
}

void MapView::pan(double dx, double dy) noexcept
{
    centre_x_ -= dx / scale_;
    centre_z_ += dy / scale_;
}

std::optional<ScreenPoint> MapView::offset_from(const MapView& before) const noexcept
{
    // Comparing the scales exactly works because pan leaves scale_ untouched.
    if (before.width_ != width_ || before.height_ != height_ || before.scale_ != scale_)
        return std::nullopt;
    return to_screen(before.to_world({0, 0}));
}

ScaleBar scale_bar(double scale, double max_pixels) noexcept
{
    const double most = max_pixels / scale;
    // Written as a negation so that NaN is turned away too.
    if (!(most > 0) || !std::isfinite(most))
        return {};
    // At scale 3 and 100 pixels, most is 33.3 and power 10; 50 is too long, so the bar is 20
    // units, 60 pixels.
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    // From ten times the power down: the logarithm may fall just short of a
    // whole number that `most` is a power of.
    for (const double step : {10.0, 5.0, 2.0, 1.0})
        if (step * power <= most)
            return {step * power, step * power * scale};
    return {power / 2, power / 2 * scale};
}

} // namespace kelvadrin::map
