// The shift of one whole script as the tool does it: the window's loading
// and "Start", in pieces shared among the processors.
#pragma once

#include "FileBytes.h"
#include "shift.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelvadrin::cli {

struct ShiftedScript {
    // Joined in order, the text the window would save.
    std::vector<std::string> pieces;
    // Over the whole script.
    ShiftCounts counts;
    // Whether a line names its position by a variable.
    bool names_positions = false;
    // Positions held in variables left as they are, in line order, their
    // lines counted over the whole script.
    std::vector<LeftPosition> left_positions;
    // The first failure in line order, its line counted over the whole script.
    std::optional<ShiftFailure> failure;
};

// What the window holds after opening a file of these bytes and pressing
// "Start" with the plan's offsets (and area) typed: every line
// break made CR LF, the position lines shifted. The bytes hold no NUL (the
// file library refuses such files). They are cut into pieces of about
// `piece_size` bytes after a line break, and the pieces are shifted at once on
// up to one thread per processor; the memory of each piece is given back to
// the system once it is shifted, which is why the bytes are taken whole. A
// declaration and a line that names it may fall into different pieces.
[[nodiscard]] ShiftedScript shift_script(
    FileBytes bytes, const ShiftPlan& plan, std::size_t piece_size = std::size_t{1} << 20);

} // namespace kelvadrin::cli
