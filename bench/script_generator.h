// Realistic object scripts for the benchmarks: blocks of create, position,
// rotation and layer lines, so one line in three places an object.
#pragma once

#include <cstddef>
#include <string>

namespace kelvadrin::bench {

// `lines` lines, each ended by CR LF; the same seed gives the same script.
std::string make_script(std::size_t lines, unsigned seed = 1);

} // namespace kelvadrin::bench
