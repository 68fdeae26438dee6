// kelvadrin-shift: the window's shift for whole files, from the command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kelvadrin::cli {

inline constexpr int exit_done = 0;
inline constexpr int exit_failed = 1; // a line or a file failed
inline constexpr int exit_usage = 2;

// Runs the tool on `arguments` (without the program name; see command_line)
// and returns its exit status. Each input becomes exactly what the window
// would save after opening it, "Start" with the offsets and "Speichern";
// nothing is written unless every input shifts.
[[nodiscard]] int run(
    const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace kelvadrin::cli
