/*
 * Works out what a plan would do to the map's points before it is carried out, and serves the
 * turning by hand with its angle, pivot texts and heading ticks. preview sends the area's corners,
 * then the points inside it, through moved, which applies the plan's transform and passes each
 * result through text and back. The previewed positions thus carry the same rounding as a written
 * script. A single number that fails gives an empty preview, not a partial one.
 */
#include "map_turn.h"

#include "number_read.h"
#include "number_write.h"
#include "turn.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace kelvadrin::map {
namespace {

constexpr double degrees_per_radian = 180 / std::numbers::pi;

// A number as "Start" writes it and the map reads it back.
Extended as_written(double value)
{
    char buffer[number_room];
    const char* end = put_number(buffer, value, '.');
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    return read_coordinate(text, text).value;
}

// Where the plan takes a point of the kind, as the map reads it from the
// result; nothing when a number fails, as "Start" would.
std::optional<MapPoint> moved(const MapPoint& point, LineKind kind, const ShiftPlan& plan)
{
    // The height does not show; no transform's x or z depends on it.
    Coordinates coordinates;
    // x and z take the places they have in a position line, 0 and 2.
    if (!store_double(point.x, coordinates.values[0]) || !store_double(point.z, coordinates.values[2]))
        return std::nullopt;
    ShiftFailure failure;
    if (!transform(plan, kind, coordinates, failure))
        return std::nullopt;
    // The copy keeps line and name, so the moved point still belongs to the same object.
    MapPoint to = point;
    to.x = as_written(coordinates.values[0]);
    to.z = as_written(coordinates.values[2]);
    if (point.heading) {
        Coordinates rotation;
        // The heading is the first number of a rotation, so it is turned as a rotation line would
        // be.
        rotation.values = {*point.heading, 0, 0};
        if (!transform(plan, LineKind::rotation, rotation, failure))
            return std::nullopt;
        double heading = 0;
        (void)store_double(as_written(rotation.values[0]), heading);
        to.heading = heading;
    }
    return to;
}

} // namespace

double angle_towards(ScreenPoint pivot, ScreenPoint at, bool snap) noexcept
{
    const double right = at.x - pivot.x;
    // Screen y grows downwards, hence the swapped order. With right as atan2's first argument, 0
    // is straight up and angles grow clockwise: a pointer directly right of the pivot gives 90.
    const double up = pivot.y - at.y;
    double degrees = right == 0 && up == 0 ? 0 : std::atan2(right, up) * degrees_per_radian;
    // Snapping goes to the nearest 15 degrees (52 becomes 45), otherwise to a tenth.
    degrees = snap ? std::round(degrees / 15) * 15 : std::round(degrees * 10) / 10;
    // Keeps the result above -180 and up to 180, so that a half turn has one value; -179.97 rounds
    // to -180 and comes out as 180.
    return degrees <= -180 ? degrees + 360 : degrees;
}

std::string angle_text(double degrees, char separator)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 1).ptr;
    std::string text(buffer, end);
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    // A small negative angle such as -0.04 is written "-0.0" and cut to "-0".
    if (text == "-0")
        text = "0";
    // Comes last, as the test for ".0" needs the point.
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

PivotTexts centre_texts(const Area& area, char separator)
{
    const std::array<Extended, 2> centre = centre_of(area);
    // The two zeros only fill the other corner; its texts are not used.
    const CornerTexts texts
        = corner_texts({static_cast<double>(centre[0]), static_cast<double>(centre[1]), 0, 0}, separator);
    return {texts[0], texts[1]};
}

ScreenSegment heading_tick(WorldPoint at, double heading, const Viewport& view, double length) noexcept
{
    const ScreenPoint from = view.to_screen(at);
    const double radians = heading / degrees_per_radian;
    // Heading 90 with length 10 ends 10 pixels to the right, matching angle_towards.
    return {from, {from.x + length * std::sin(radians), from.y - length * std::cos(radians)}};
}

TurnPreview preview(const ScriptPoints& points, const ShiftPlan& plan)
{
    const std::optional<Area>& area = plan.area();
    if (!area || area->bad_corner())
        return {};
    const ExtendedPrecision precision;
    TurnPreview result;
    const auto corner = [](Extended x, Extended z) { return MapPoint{x, z, 0, no_name, std::nullopt}; };
    // In order round the area, so that joining them gives its outline without crossing lines.
    for (const MapPoint& each : {corner(area->min_x(), area->min_z()), corner(area->max_x(), area->min_z()),
             corner(area->max_x(), area->max_z()), corner(area->min_x(), area->max_z())}) {
        const std::optional<MapPoint> to = moved(each, LineKind::position, plan);
        if (!to)
            return {};
        result.outline.push_back(*to);
    }
    const auto add = [&](const std::vector<MapPoint>& list, LineKind kind) {
        for (const MapPoint& point : list) {
            // Points outside the area are left out before any transform, so their numbers cannot
            // fail the preview.
            if (!area->contains(point))
                continue;
            const std::optional<MapPoint> to = moved(point, kind, plan);
            if (!to)
                return false;
            // As find_moves pairs them after "Start": a point at the pivot stays.
            if (to->x != point.x || to->z != point.z)
                result.moves.push_back({point, *to});
        }
        return true;
    };
    // Sounds are tried only when the plan moves them; otherwise a bad sound position does not
    // matter.
    if (!add(points.objects, LineKind::position)
        || (plan.moves(LineKind::sound_position) && !add(points.sounds, LineKind::sound_position)))
        return {};
    return result;
}

} // namespace kelvadrin::map
