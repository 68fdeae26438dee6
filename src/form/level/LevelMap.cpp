/*
 * Turns each script of a level into a map layer: its points are found in the text with CR LF
 * breaks and, where there is a result, in box_result()'s text too, and the moves come from
 * comparing the two.
 */
#include "LevelMap.h"

#include "lines.h"
#include "script_writer.h"

#include <algorithm>
#include <utility>

namespace kelvadrin::form {
namespace {

bool same_places(const std::vector<map::MapPoint>& a, const std::vector<map::MapPoint>& b)
{
    // Only x and z count, in order; outlines of different length differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const map::MapPoint& p, const map::MapPoint& q) { return p.x == q.x && p.z == q.z; });
}

} // namespace

std::string box_result(const EditedScript& moved)
{
    std::string text;
    write_edits(text, joined_text(moved), {}, LineBreaks::any);
    return text;
}

std::vector<map::Layer> level_layers(const Level& level)
{
    std::vector<map::Layer> layers;
    layers.reserve(level.scripts().size());
    for (const LevelScript& script : level.scripts()) {
        map::Layer layer{script.name, {}, {}, {}, script.takes_part, false};
        if (script.readable())
            layer.points = map::find_points(normalize_line_breaks(script.bytes));
        if (script.moved) {
            map::ScriptPoints after = map::find_points(box_result(*script.moved));
            layer.moves = map::find_moves(layer.points, after);
            // moved_outline stays empty when the outline did not move. The outline is moved out
            // last, after find_moves() has read it.
            if (!same_places(layer.points.outline, after.outline))
                layer.moved_outline = std::move(after.outline);
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

} // namespace kelvadrin::form
