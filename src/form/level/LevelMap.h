// A level as the map shows it: each script a layer, read by the map's one
// reader from the text the upper box shows when the script is chosen, and
// after "Start" its moves against the text the lower box shows.
#pragma once

#include "Level.h"
#include "map_layers.h"

#include <string>
#include <vector>

namespace kelvadrin::form {

// A result as "Start" would have made it from the box's text: every line
// followed by CR LF.
[[nodiscard]] std::string box_result(const EditedScript& moved);

// The level's scripts in list order; one that could not be read places nothing.
[[nodiscard]] std::vector<map::Layer> level_layers(const Level& level);

} // namespace kelvadrin::form
