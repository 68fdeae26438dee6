// The places a script's lines give on the ground plane (x and z; y, the
// height, does not show from above), read from the script's index, so that
// the map shows what "Start" moves.
#pragma once

#include "extended.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::map {

inline constexpr std::size_t no_name = std::numeric_limits<std::size_t>::max();

struct MapPoint {
    // As the shift reads them, so that an area holds the same points for both.
    Extended x = 0;
    Extended z = 0;
    // Zero-based, as the boxes count lines: the line that moves the point
    // (for a position held in a variable, its declaration).
    std::size_t line = 0;
    std::size_t name = no_name; // an object's entry in ScriptPoints::names
    // An object's heading in degrees, clockwise seen from above (turn.h):
    // the first number of its first rotation line, where that reads.
    std::optional<double> heading;
};

struct ScriptPoints {
    // "Object.absolutePosition X/Y/Z", and the declaration of each variable
    // that such lines name, once.
    std::vector<MapPoint> objects;
    // "CombatArea.addAreaPoint X/Z" (for one that names a variable, its
    // first declaration's value), joined in this order.
    std::vector<MapPoint> outline;
    // "ObjectTemplate.position X/Y/Z", and the declaration of each variable
    // that only sounds name.
    std::vector<MapPoint> sounds;
    // The argument of each "Object.create" line that an object follows.
    std::vector<std::string> names;

    [[nodiscard]] bool empty() const noexcept { return objects.empty() && outline.empty() && sounds.empty(); }

    // The name of the object last created before the point's line; empty
    // when none was.
    [[nodiscard]] std::string_view name_of(const MapPoint& point) const noexcept
    {
        return point.name == no_name ? std::string_view() : std::string_view(names[point.name]);
    }
};

// The points of a text split at CR LF, each kind in line order, the objects
// with their headings. A line is taken when the shift with the whole map
// would move it, by the rules of the
// script index: its first word in any letter case after any blanks,
// coordinates split at "/" and read with "." or ",", a position held in a
// variable at its declared value. A line whose coordinates are not numbers,
// or not within a double's range, places nothing, nor does a variable that
// the shift leaves as it is.
[[nodiscard]] ScriptPoints find_points(std::string_view text);

// A point of the shifted text whose line held a point of the same kind at
// another place before.
struct Move {
    MapPoint from;
    MapPoint to;
};

// The points that moved from `before` to `after` (the same text shifted, so
// the same lines), each kind in line order.
[[nodiscard]] std::vector<Move> find_moves(const ScriptPoints& before, const ScriptPoints& after);

} // namespace kelvadrin::map
