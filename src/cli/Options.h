// The command line of kelvadrin-shift, checked whole before any file is read.
#pragma once

#include "plan_input.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvadrin::cli {

enum class Request { shift, help, version };

struct Options {
    Request request = Request::shift;
    // The offsets as given, each a valid number with "." as the decimal
    // point; absent only with a turn.
    std::optional<OffsetTexts> offsets;
    // The angle of --turn in degrees and the pivot of --about (X, Z), valid
    // numbers as the offsets; the pivot is absent without --about.
    std::optional<std::string> turn;
    std::optional<std::array<std::string, 2>> about;
    // The corners of the area as given (X1, Z1, X2, Z2), each a valid number
    // with "." as the decimal point; absent without --within.
    std::optional<CornerTexts> corners;
    // The whole map moves, its combat area's points and ambient sounds too;
    // never with an area.
    bool whole_map = false;
    // Never empty; "-" stands for standard input.
    std::vector<std::string> inputs;
    // Empty: the result goes to standard output (or, with in_place, to the inputs).
    std::string output;
    bool in_place = false;
    bool verbose = false;
    // Each line keeps its own line break, rather than every line ending in CR LF.
    bool keep_line_breaks = false;
};

struct ParsedOptions {
    Options options;
    std::string usage_error; // empty when the command line is usable
};

// `arguments` without the program name. A handful of options does not pay
// for an option library, so they are read by hand.
[[nodiscard]] ParsedOptions parse_options(const std::vector<std::string>& arguments);

} // namespace kelvadrin::cli
