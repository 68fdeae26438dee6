// The area the user draws on the map and the corners the form takes: the
// rectangle as the shift reads it from the four corner texts.
#pragma once

#include "extended.h"
#include "map_points.h"
#include "map_view.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace kelvadrin::map {

// "X von", "Z von", "X bis", "Z bis".
using CornerTexts = std::array<std::string, 4>;

// Two corners of a drag in any direction as the lower one (x1, z1) and the
// upper one (x2, z2).
struct Corners {
    double x1 = 0, z1 = 0, x2 = 0, z2 = 0;
};
[[nodiscard]] Corners ordered_corners(WorldPoint from, WorldPoint to) noexcept;

// The corners to three decimals with `separator` as the decimal point
// ("-12,500"); a corner that rounds to zero has no sign.
[[nodiscard]] CornerTexts corner_texts(const Corners& corners, char separator);

// The rectangle the shift takes for the corner texts: read with `separator`,
// in either order, bounds included. Nothing when a text is no number.
class Area {
public:
    [[nodiscard]] static std::optional<Area> read(const CornerTexts& texts, char separator);

    [[nodiscard]] bool contains(const MapPoint& point) const noexcept
    {
        return min_x_ <= point.x && point.x <= max_x_ && min_z_ <= point.z && point.z <= max_z_;
    }

    // For drawing: the bounds rounded to doubles.
    [[nodiscard]] Bounds bounds() const noexcept;
    [[nodiscard]] const CornerTexts& texts() const noexcept { return texts_; }

private:
    CornerTexts texts_;
    Extended min_x_ = 0, max_x_ = 0, min_z_ = 0, max_z_ = 0;
};

[[nodiscard]] std::size_t count_inside(std::span<const MapPoint> points, const Area& area) noexcept;

// The point nearest to `at` on the screen within `radius` pixels; nothing
// when none is that near. Of points at one place, the first.
[[nodiscard]] std::optional<std::size_t> nearest(
    std::span<const MapPoint> points, const MapView& view, ScreenPoint at, double radius) noexcept;

} // namespace kelvadrin::map
