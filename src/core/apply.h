// A plan applied to a script's index: which lines move and to what, what
// was counted, and where it stopped. The text itself is written afterwards
// from the edits (write_edits).
#pragma once

#include "headings.h"
#include "plan.h"
#include "script_index.h"
#include "shift_counts.h"
#include "transform.h"
#include "variables.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelvadrin {

// A line that moves: its coordinates, from where they begin to the end of
// the line, are written anew where a transform rewrote them.
struct Edit {
    Edit(std::size_t begin_, std::size_t end_, Coordinates coordinates_ = {}) noexcept
        : begin(begin_)
        , end(end_)
        , coordinates(coordinates_)
    {
    }

    std::size_t begin;
    std::size_t end;
    Coordinates coordinates;
};

struct AppliedPlan {
    // In line order; none at or after the failure.
    std::vector<Edit> edits;
    ShiftCounts counts;
    // The positions held in variables that a declaration leaves as they
    // are, in line order, before the failure. Those of variables that no
    // line declares are the resolution's (PositionNames::undeclared).
    std::vector<LeftPosition> left_positions;
    // For a plan that turns rotations: the headings it left, in line order,
    // before the failure.
    std::vector<LeftHeading> left_headings;
    std::optional<ShiftFailure> failure;
    // The last coordinates read, by axis, before the transforms; a line
    // that fails has read those before the one that failed.
    std::array<std::optional<double>, 3> echoes;
    // The text of the last line worked on: for a line of a kind the plan
    // moves (inside the area or not), its coordinates with "." made ",";
    // for any other line the whole line. Absent when the text has no lines.
    std::optional<std::string> working_text;
    // The lines walked: all of them, or up to and including the failing one.
    std::size_t lines = 0;
};

// Applies the plan to each line of the index in order, up to the first that
// fails. A line of a kind the plan moves reads all its coordinates first, so
// one that is not a number (or too large for a double) fails as it would
// without an area, inside it or not; then the line needs the area (a corner
// that is not a number fails there), and only a line inside needs the
// transforms.
//
// A position held in a variable moves with the lines that name it: the
// declaration of a name in `names` is applied as a line of the uses' kind
// would be, read with as many coordinates, and counted as a declaration,
// each declaration once however many lines name it. Left as they are, and
// listed: a declaration of a name used both as an area point and with three
// coordinates, and one whose value is a name or missing.
// The edits go into `edits`, emptied first: memory kept from an earlier
// apply, if the caller has some.
[[nodiscard]] AppliedPlan apply(const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names,
    std::vector<Edit> edits = {});

// With the variables the index resolved over its own text.
[[nodiscard]] inline AppliedPlan apply(const ScriptIndex& index, const ShiftPlan& plan)
{
    return apply(index, plan, index.names());
}

} // namespace kelvadrin
