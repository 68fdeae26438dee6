// Realistic object scripts for the benchmarks: blocks of create, position,
// rotation, position and layer lines, so two lines in five place an object,
// with one to six decimals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvadrin::bench {

enum class MapLines : bool { without, with };

// `lines` lines, each ended by `line_break`; the same seed gives the same
// script. With map lines, the layer line of every tenth block is a combat
// area's point ("CombatArea.addAreaPoint X/Z") or a sound's position
// ("ObjectTemplate.position X/Y/Z"), in turn: one line in fifty.
std::string make_script(std::size_t lines, unsigned seed = 1, std::string_view line_break = "\r\n",
    MapLines map_lines = MapLines::without);

} // namespace kelvadrin::bench
