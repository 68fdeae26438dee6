// The turn on the map: the angle a drag about the pivot gives, the heading
// ticks, and where "Start" would take the area and what stands within it,
// computed by the core's own plan and transforms, so that the preview is
// what "Start" does. The convention is the core's (turn.h): headings and
// angles in degrees, clockwise seen from above, 0 pointing up (+z).
#pragma once

#include "map_area.h"
#include "map_points.h"
#include "map_viewport.h"
#include "plan.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvadrin::map {

using kelvadrin::PivotTexts;
using kelvadrin::TurnTexts;

struct ScreenSegment {
    ScreenPoint from;
    ScreenPoint to;
};

// The direction from the pivot to `at` on the screen, in degrees clockwise
// from up, in (-180, 180]; with `snap`, to the nearest multiple of 15.
[[nodiscard]] double angle_towards(ScreenPoint pivot, ScreenPoint at, bool snap) noexcept;

// An angle as the "Drehung" field takes it: to a tenth of a degree, with
// `separator` as the decimal point ("-37,5", "90"), no sign for zero.
[[nodiscard]] std::string angle_text(double degrees, char separator);

// The centre of an area as the pivot's fields show it ("50,250").
[[nodiscard]] PivotTexts centre_texts(const Area& area, char separator);

// A heading as a tick `length` pixels long from where the point shows.
[[nodiscard]] ScreenSegment heading_tick(
    WorldPoint at, double heading, const Viewport& view, double length) noexcept;

// Where "Start" would take what the plan moves of the points, as the map
// reads them from its result: the area's outline (its corners in order,
// lower left first) and each object and sound within it that goes
// elsewhere, an object's heading turned with it.
struct TurnPreview {
    std::vector<MapPoint> outline;
    std::vector<Move> moves;
};

// Empty without an area, and when a number the plan was given is not one.
[[nodiscard]] TurnPreview preview(const ScriptPoints& points, const ShiftPlan& plan);

} // namespace kelvadrin::map
