#include "LevelMap.h"

#include "lines.h"
#include "script_writer.h"

namespace kelvadrin::form {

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
        map::Layer layer{script.name, {}, {}, script.takes_part, false};
        if (script.readable())
            layer.points = map::find_points(normalize_line_breaks(script.bytes));
        if (script.moved)
            layer.moves = map::find_moves(layer.points, map::find_points(box_result(*script.moved)));
        layers.push_back(std::move(layer));
    }
    return layers;
}

} // namespace kelvadrin::form
