// kelvadrin-shift: the window's shift for whole files, from the command line.
#pragma once

#include <QStringList>

#include <iosfwd>

namespace kelvadrin::cli {

inline constexpr int exitDone = 0;
inline constexpr int exitFailed = 1; // a line or a file failed
inline constexpr int exitUsage = 2;

// Runs the tool on `arguments` (without the program name) and returns its exit
// status. Each input becomes exactly what the window would save after opening
// it, "Start" with the offsets and "Speichern"; nothing is written unless every
// input shifts. File names are printed in the local 8-bit encoding, the core's
// messages as the script's own bytes.
[[nodiscard]] int run(const QStringList& arguments, std::istream& in, std::ostream& out, std::ostream& err);

// The program's arguments without its name; makes standard input and output
// binary on the way, as main needs both.
[[nodiscard]] QStringList prepareCommandLine(int argc, char* argv[]);

} // namespace kelvadrin::cli
