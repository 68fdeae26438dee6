#include "map_viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvadrin::map {

Bounds Bounds::joined(const Bounds& other) const noexcept
{
    return {std::min(min_x, other.min_x), std::min(min_z, other.min_z), std::max(max_x, other.max_x),
        std::max(max_z, other.max_z)};
}

void Viewport::resize(int width, int height) noexcept
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Viewport::fit(const std::optional<Bounds>& bounds, double margin) noexcept
{
    const double room_x = std::max(width_ - 2 * margin, 1.0);
    const double room_y = std::max(height_ - 2 * margin, 1.0);
    const Bounds b = bounds.value_or(Bounds{});
    // In halves: the centre and the span of bounds across a double's whole
    // range would overflow.
    centre_x_ = b.min_x / 2 + b.max_x / 2;
    centre_z_ = b.min_z / 2 + b.max_z / 2;
    const double half_x = b.max_x / 2 - b.min_x / 2;
    const double half_z = b.max_z / 2 - b.min_z / 2;
    double scale = std::min(room_x, room_y) / default_span;
    if (half_x > 0 && half_z > 0)
        scale = std::min(room_x / 2 / half_x, room_y / 2 / half_z);
    else if (half_x > 0)
        scale = room_x / 2 / half_x;
    else if (half_z > 0)
        scale = room_y / 2 / half_z;
    // No lower limit: what is fitted is shown, however far apart.
    scale_ = std::min(scale, max_scale);
}

void Viewport::zoom_about(ScreenPoint at, double factor) noexcept
{
    const double before = scale_;
    scale_ = std::clamp(scale_ * factor, std::min(min_scale, before), std::max(max_scale, before));
    if (scale_ == before)
        return;
    // The centre moves so that the world point under `at` is there again:
    // by this share of the way to it.
    const double share = 1 - before / scale_;
    centre_x_ += (at.x - width_ / 2.0) / before * share;
    centre_z_ -= (at.y - height_ / 2.0) / before * share;
    keep_centre_finite();
}

void Viewport::pan(double dx, double dy) noexcept
{
    centre_x_ -= dx / scale_;
    centre_z_ += dy / scale_;
    keep_centre_finite();
}

// A view far out at a tiny scale could be moved beyond a double's range,
// where no point would show again until everything is shown.
void Viewport::keep_centre_finite() noexcept
{
    constexpr double most = std::numeric_limits<double>::max();
    centre_x_ = std::clamp(centre_x_, -most, most);
    centre_z_ = std::clamp(centre_z_, -most, most);
}

ScreenRect Viewport::to_screen(const Bounds& bounds, double slack) const noexcept
{
    const ScreenPoint low = to_screen(WorldPoint{bounds.min_x, bounds.min_z});
    const ScreenPoint high = to_screen(WorldPoint{bounds.max_x, bounds.max_z});
    // fmin and fmax rather than clamp: a bound that is no number ends at an edge.
    const auto cut = [slack](double at, int size) { return std::fmin(std::fmax(at, -slack), size + slack); };
    return {cut(low.x, width_), cut(high.y, height_), cut(high.x, width_), cut(low.y, height_)};
}

std::optional<ScreenPoint> Viewport::offset_from(const Viewport& before) const noexcept
{
    if (before.width_ != width_ || before.height_ != height_ || before.scale_ != scale_)
        return std::nullopt;
    return to_screen(before.to_world({0, 0}));
}

ScaleBar scale_bar(double scale, double max_pixels) noexcept
{
    const double most = max_pixels / scale;
    if (!(most > 0) || !std::isfinite(most))
        return {};
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    // From ten times the power down: the logarithm may fall just short of a
    // whole number that `most` is a power of.
    for (const double step : {10.0, 5.0, 2.0, 1.0})
        if (step * power <= most)
            return {step * power, step * power * scale};
    return {power / 2, power / 2 * scale};
}

} // namespace kelvadrin::map
