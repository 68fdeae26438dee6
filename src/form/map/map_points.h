// The places a script's lines give on the ground plane (x and z; y, the
// height, does not show from above), found by the line rules the shift uses.
#pragma once

#include "extended.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::map {

inline constexpr std::size_t no_name = std::numeric_limits<std::size_t>::max();

struct MapPoint {
    // As the shift reads them, so that an area holds the same points for both.
    Extended x = 0;
    Extended z = 0;
    std::size_t line = 0; // zero-based, as the boxes count lines
    std::size_t name = no_name; // an object's entry in ScriptPoints::names
};

struct ScriptPoints {
    std::vector<MapPoint> objects; // "Object.absolutePosition X/Y/Z"
    std::vector<MapPoint> outline; // "CombatArea.addAreaPoint X/Z", joined in this order
    std::vector<MapPoint> sounds; // "ObjectTemplate.position X/Y/Z"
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

// The points of a text split at CR LF, each kind in line order. A line is
// taken when the shift with the whole map would move it: its first word in
// any letter case after any blanks, coordinates split at "/" and read with
// "." or ",". A line whose coordinates are not numbers, or not within a
// double's range, places nothing; neither does a named position.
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
