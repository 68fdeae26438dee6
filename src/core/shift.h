// Shifting the position lines of a script by three offsets.
#pragma once

#include "number_read.h"
#include "variables.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvadrin {

// The offsets as the user typed them, in the regional notation: x, y, z.
using OffsetTexts = std::array<std::string, 3>;

// Two opposite corners of a rectangle on the ground plane, as the user typed
// them: x1, z1, x2, z2 (y is the height), the corners in either order.
using CornerTexts = std::array<std::string, 4>;

struct ShiftFailure {
    std::size_t line = 0; // zero-based index of the line that failed
    std::string message;
    // When the fault lies in a number the user gave rather than in the line:
    // which, counted as the offsets x, y, z, then the corners x1, z1, x2, z2.
    std::optional<std::size_t> given;
};

// How many lines a shift rewrote, and left as they are outside the area, by kind.
struct ShiftCounts {
    // Lines rewritten: "Object.absolutePosition", "CombatArea.addAreaPoint"
    // and "ObjectTemplate.position".
    std::size_t shifted_lines = 0;
    std::size_t shifted_area_points = 0;
    std::size_t shifted_sound_positions = 0;
    // "Object.absolutePosition" lines left as they are outside the area.
    std::size_t position_lines_outside = 0;
    // Declarations of variables that lines use as positions: rewritten, and
    // left as they are outside the area.
    std::size_t shifted_declarations = 0;
    std::size_t declarations_outside = 0;

    ShiftCounts& operator+=(const ShiftCounts& other) noexcept
    {
        shifted_lines += other.shifted_lines;
        shifted_area_points += other.shifted_area_points;
        shifted_sound_positions += other.shifted_sound_positions;
        position_lines_outside += other.position_lines_outside;
        shifted_declarations += other.shifted_declarations;
        declarations_outside += other.declarations_outside;
        return *this;
    }
    bool operator==(const ShiftCounts&) const = default;
};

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
    // The lines walked: all of them, or up to and including the failing one.
    std::size_t lines = 0;
    std::optional<ShiftFailure> failure;
};

// Everything one shift is asked to do, its numbers read once: the offsets,
// and with `corners` only the lines whose coordinates lie within that area
// move; with `whole_map` the combat area's points and the ambient sounds move
// with the objects. The numbers are read with `separator` as the decimal
// point. It keeps the texts (for the messages) and never changes once made,
// so one plan may serve many shifts on many threads at once. A text that is
// not a number fails no sooner than the first line that needs it, as it
// would if it were read there.
class ShiftPlan {
public:
    ShiftPlan(OffsetTexts offsets, std::optional<CornerTexts> corners, bool whole_map, char separator);

    // A number the user gave, with its text for the message when it is not one.
    struct Given {
        std::string text;
        NumberRead read;
    };

    [[nodiscard]] char separator() const noexcept { return separator_; }
    [[nodiscard]] bool whole_map() const noexcept { return whole_map_; }
    [[nodiscard]] bool has_area() const noexcept { return area_.has_value(); }
    [[nodiscard]] const std::array<Given, 3>& offsets() const noexcept { return offsets_; }

    // With an area: the first bound, in the order x1, z1, x2, z2, that is not
    // a number; null when all four are.
    [[nodiscard]] const Given* bad_bound() const noexcept
    {
        return area_->bad < 0 ? nullptr : &area_->bounds[static_cast<std::size_t>(area_->bad)];
    }
    // Its place in that order, while there is one.
    [[nodiscard]] std::size_t bad_bound_index() const noexcept
    {
        return static_cast<std::size_t>(area_->bad);
    }

    // Whether a point lies within the area, bounds included. The area's
    // bounds are all numbers (bad_bound() is null).
    [[nodiscard]] bool contains(Extended x, Extended z) const noexcept
    {
        return area_->min_x <= x && x <= area_->max_x && area_->min_z <= z && z <= area_->max_z;
    }

private:
    struct Area {
        std::array<Given, 4> bounds; // x1, z1, x2, z2
        std::ptrdiff_t bad = -1; // the first that is not a number
        Extended min_x = 0, max_x = 0, min_z = 0, max_z = 0;
    };

    char separator_;
    bool whole_map_;
    std::array<Given, 3> offsets_;
    std::optional<Area> area_;
};

// A position line is one whose first word, after any spaces or tabs, is
// "Object.absolutePosition" in any ASCII letter case, unless its argument has
// no "/" and starts with a letter or "_" (a position named elsewhere). Its
// argument is split at the first two "/"; each coordinate is read with "." or
// "," as the decimal point, the matching offset is added in extended precision,
// and the line keeps what stands before the first coordinate and gets the three
// new values written with "." and joined by "/". The echoes are written with
// the plan's separator. The first failure stops the rewriting.
//
// With whole_map, "CombatArea.addAreaPoint X/Z" lines (split at the first
// "/", the offsets of x and z added) and "ObjectTemplate.position X/Y/Z"
// lines are shifted by the same rules. "CombatArea.min" and "CombatArea.max"
// stay as they are.
//
// With an area, a line is shifted only when its x lies between the two x
// bounds and its z between the two z bounds, bounds included; every other
// line stays byte for byte. The comparison is exact, between the values the
// reading gives in extended precision, for the coordinate as for the bound,
// before the coordinate is rounded to a double for the shift. So numbers of
// up to 18 significant digits, written without an exponent and with at most
// 27 decimals, compare as their decimal texts do, and
// "100.0000000000000001" lies outside an area that ends at "100", although
// the shift would write it as "100". A bound need not fit a double ("1E400"
// lies beyond every coordinate).
//
// Each line of a kind the shift moves reads all its coordinates first, so
// one that is not a number (or too large for a double) fails as it would
// without an area, inside it or not; then the line needs the bounds (a bound
// that is not a number fails there, the first in the order x1, z1, x2, z2),
// and only a line inside needs the offsets (an area point those of x and z).
//
// A position held in a variable moves with the lines that name it. The
// declaration "var NAME = X/Y/Z" or "const NAME = X/Y/Z" (the keyword in any
// ASCII letter case, after any blanks) of a name that a line of the source
// moves by (a position line, or with whole_map an area point or a sound; the
// name in any letter case) is shifted as that line would be: its value read,
// compared with the area, shifted, written and failing alike, and the line
// keeping what stands before the value. Each declaration is shifted once,
// however many lines name it, before or after it. Left as they are, and
// listed in left_positions: a declaration of a name that area points and
// lines of three coordinates both use, a declaration whose value is a name
// (as for a position line) or missing, and a line naming a variable that the
// source does not declare.
//
// A source that names no position by a variable is walked once, as without
// this rule; one that does is walked once more.
[[nodiscard]] ShiftResult shift_positions(std::string_view source, const ShiftPlan& plan);

// The plain shift of every position line, by offsets read with `separator`.
[[nodiscard]] ShiftResult shift_positions(std::string_view source, OffsetTexts offsets, char separator);

// The shift of a script in pieces, each shifted on its own: first the
// lines of each piece by shift_position_lines, which leaves declarations as
// they are; then, when a piece's lines name positions by variables, the
// declarations of each piece by shift_declarations, with the names of all the
// pieces' uses. Together they give what shift_positions gives the whole.
[[nodiscard]] ShiftResult shift_position_lines(std::string_view source, const ShiftPlan& plan);

// Rewrites in `shifted`, a piece as shift_position_lines gave it, the
// declarations of the names, up to the line that failed there; a declaration
// that fails becomes the piece's failure, and the text after it is then no
// longer as the source had it. Adds the declarations to the counts and those
// left to left_positions; the working text and the echoes stay. Returns,
// by the names' index, which of them the piece declares.
[[nodiscard]] std::vector<bool> shift_declarations(
    ShiftResult& shifted, const PositionNames& names, const ShiftPlan& plan);

} // namespace kelvadrin
