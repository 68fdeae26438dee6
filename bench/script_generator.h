// Realistic object scripts for the benchmarks: blocks of create, position,
// rotation, position and layer lines, so two lines in five place an object,
// with one to six decimals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvadrin::bench {

// `lines` lines, each ended by `line_break`; the same seed gives the same script.
std::string make_script(std::size_t lines, unsigned seed = 1, std::string_view line_break = "\r\n");

} // namespace kelvadrin::bench
