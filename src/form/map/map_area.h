// The area the user draws on the map and the corners the form takes: the
// core's Area, read from the four corner texts as the shift reads them.
#pragma once

#include "area.h"
#include "map_points.h"
#include "map_viewport.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace kelvadrin::map {

using kelvadrin::Area;

// The rectangle a drag in any direction spans, from its corner `from` to `to`.
[[nodiscard]] Bounds bounds_between(WorldPoint from, WorldPoint to) noexcept;

// The corners of the bounds (x1, z1 the lower, x2, z2 the upper) to three
// decimals with `separator` as the decimal point ("-12,500"); a corner that
// rounds to zero has no sign.
[[nodiscard]] CornerTexts corner_texts(const Bounds& bounds, char separator);

// For drawing: the area's bounds rounded to doubles.
[[nodiscard]] Bounds bounds_of(const Area& area) noexcept;

[[nodiscard]] std::size_t count_inside(std::span<const MapPoint> points, const Area& area) noexcept;

// The point nearest to `at` on the screen within `radius` pixels; nothing
// when none is that near. Of points at one place, the first.
[[nodiscard]] std::optional<std::size_t> nearest(
    std::span<const MapPoint> points, const Viewport& view, ScreenPoint at, double radius) noexcept;

} // namespace kelvadrin::map
