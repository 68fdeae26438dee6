// A plan applied to a whole script and its new text written: the script
// read in pieces on every processor, each piece indexed, applied and
// written on its own, the variables resolved over all of them. What "Start"
// and the tool do.
#pragma once

#include "headings.h"
#include "lines.h"
#include "plan.h"
#include "script_writer.h"
#include "shift_counts.h"
#include "variables.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin {

struct EditedScript {
    // Joined, the new text: every line followed by CR LF (or by its own
    // break, as the edit was asked), the lines before a failure edited, the
    // failing line and all after it as they were.
    std::vector<std::string> pieces;
    // Up to the failure, as the other figures below.
    ShiftCounts counts;
    // The lines that name their position by a variable, over the whole
    // text, beyond a failure too.
    std::vector<VariableUse> variable_uses;
    // The positions held in variables that were left as they are, in line
    // order; those not declared only once the whole text has been edited.
    std::vector<LeftPosition> left_positions;
    // As AppliedPlan's.
    std::vector<LeftHeading> left_headings;
    std::optional<ShiftFailure> failure;
    // As AppliedPlan's, over the whole text.
    std::array<std::optional<double>, 3> echoes;
    std::optional<std::string> working_text;
    std::size_t lines = 0;
};

// Called with each piece of the text once nothing more is read from it.
using PieceDone = std::function<void(std::string_view piece)>;

// The plan applied to `text` as one index of it would be, the text cut into
// pieces of about `piece_size` bytes after a line break. A piece is read
// again only when it declares a variable that a line of any piece uses as a
// position. With `done`, which may give the pieces' memory back, a failure
// leaves no pieces: the text after it is not read again. `written` says
// what becomes of the line breaks (BreaksWritten). A plan that turns
// rotations is applied as edit_whole does.
[[nodiscard]] EditedScript edit_script(std::string_view text, const ShiftPlan& plan, LineBreaks breaks,
    std::size_t piece_size = std::size_t{1} << 20, const PieceDone& done = {},
    BreaksWritten written = BreaksWritten::made_crlf);

// The plan applied to one index of the whole text, read and written in
// pieces of about `piece_size` bytes on every processor: for a plan that
// decides a line by lines anywhere else, as a turn decides an object's
// heading by its position. `done` is called with the text once it is
// written.
[[nodiscard]] EditedScript edit_whole(std::string_view text, const ShiftPlan& plan, LineBreaks breaks,
    std::size_t piece_size, const PieceDone& done = {}, BreaksWritten written = BreaksWritten::made_crlf);

} // namespace kelvadrin
