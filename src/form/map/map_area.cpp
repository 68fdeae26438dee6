/*
 * Turns corners into the form's three-decimal texts and areas into bounds to draw, and searches a
 * script's points for those within an area or near the pointer. The functions share no state; the
 * caller passes in points and view, and a search runs through the whole span.
 */
#include "map_area.h"

#include <algorithm>
#include <charconv>

namespace kelvadrin::map {
namespace {

std::string thousandths_text(double value, char separator)
{
    // The longest is a sign, 309 digits, the point and three decimals: 314 characters.
    char buffer[400]; // room for any double in fixed notation
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
    std::string text(buffer, end);
    // Tested before the separator goes in, as it looks for the '.': -0.0004 gives "-0.000" and
    // loses its sign, -0.5 keeps it.
    if (text.find_first_not_of("-0.") == std::string::npos)
        text = "0.000"; // no "-0.000" for a value just below zero
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

} // namespace

Bounds bounds_between(WorldPoint from, WorldPoint to) noexcept
{
    return {std::min(from.x, to.x), std::min(from.z, to.z), std::max(from.x, to.x), std::max(from.z, to.z)};
}

CornerTexts corner_texts(const Bounds& bounds, char separator)
{
    return {thousandths_text(bounds.min_x, separator), thousandths_text(bounds.min_z, separator),
        thousandths_text(bounds.max_x, separator), thousandths_text(bounds.max_z, separator)};
}

Bounds bounds_of(const Area& area) noexcept
{
    return {static_cast<double>(area.min_x()), static_cast<double>(area.min_z()),
        static_cast<double>(area.max_x()), static_cast<double>(area.max_z())};
}

std::size_t count_inside(std::span<const MapPoint> points, const Area& area) noexcept
{
    return static_cast<std::size_t>(
        std::count_if(points.begin(), points.end(), [&area](const MapPoint& p) { return area.contains(p); }));
}

std::optional<std::size_t> nearest(
    std::span<const MapPoint> points, const Viewport& view, ScreenPoint at, double radius) noexcept
{
    const WorldPoint centre = view.to_world(at);
    // The radius in map units: 8 pixels at a scale of 2 make 4, and best starts at its square, 16.
    const double reach = radius / view.scale();
    double best = reach * reach;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dx = static_cast<double>(points[i].x) - centre.x;
        const double dz = static_cast<double>(points[i].z) - centre.z;
        const double distance = dx * dx + dz * dz;
        // The second half admits a point exactly on the radius; afterwards only a strictly nearer
        // one replaces it.
        if (distance < best || (distance == best && !found)) {
            best = distance;
            found = i;
        }
    }
    return found;
}

} // namespace kelvadrin::map
