// "Start": a box's text edited by a plan, as the window shows the result.
#pragma once

#include "headings.h"
#include "plan.h"
#include "shift_counts.h"
#include "variables.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin {

struct ShiftResult {
    // Every source line followed by CR LF; the lines shifted before a failure
    // rewritten, the failing line and all after it as they were.
    std::string text;
    // The text of the last line worked on: for a line of a kind this shift
    // moves (inside the area or not) its coordinates with "." made ",", for
    // any other line the whole line. Absent when the source has no lines. A
    // declaration of a position held in a variable, unless it is left as it
    // is for a reason of its own, counts as a line of such a kind, its value
    // as its coordinates, here and for the echoes.
    std::optional<std::string> working_text;
    // The last coordinates read, before the offsets, in the regional notation;
    // absent when none was read. An area point has no height, so it leaves
    // echo_y as it was.
    std::optional<std::string> echo_x, echo_y, echo_z;
    ShiftCounts counts;
    // The lines that name their position by a variable, over the whole
    // source, beyond a failure too.
    std::vector<VariableUse> variable_uses;
    // The positions held in variables that were left as they are, in line
    // order; those not declared only once the whole source has shifted.
    std::vector<LeftPosition> left_positions;
    // For a plan that turns rotations: the headings it left, in line order.
    std::vector<LeftHeading> left_headings;
    // The lines walked: all of them, or up to and including the failing one.
    std::size_t lines = 0;
    std::optional<ShiftFailure> failure;
};

// The plan applied to a text split at CR LF, as a box holds it (a lone CR or
// LF is part of its line). A position line is one whose first word, after
// any spaces or tabs, is "Object.absolutePosition" in any ASCII letter case,
// unless its argument has no "/" and starts with a letter or "_" (a position
// named elsewhere). Its argument is split at the first two "/"; each
// coordinate is read with "." or "," as the decimal point, and the line
// keeps what stands before the first coordinate and gets the three new
// values written with "." and joined by "/". The echoes are written with the
// plan's separator. The first failure stops the rewriting.
//
// With whole_map, "CombatArea.addAreaPoint X/Z" lines (split at the first
// "/", the offsets of x and z added) and "ObjectTemplate.position X/Y/Z"
// lines are shifted by the same rules. "CombatArea.min" and "CombatArea.max"
// stay as they are.
//
// With an area, a line is shifted only when its x and z lie within it (Area
// says how exactly); every other line stays byte for byte. The rest, and the
// positions held in variables, as apply() says.
[[nodiscard]] ShiftResult shift_positions(std::string_view source, const ShiftPlan& plan);

// The plain shift of every position line, by offsets read with `separator`.
[[nodiscard]] ShiftResult shift_positions(std::string_view source, OffsetTexts offsets, char separator);

} // namespace kelvadrin
