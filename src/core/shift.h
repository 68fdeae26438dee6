// Shifting the position lines of a script by three offsets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvadrin {

// The offsets as the user typed them, in the regional notation.
struct OffsetTexts {
    std::string_view x, y, z;
};

struct ShiftFailure {
    std::size_t line = 0; // zero-based index of the line that failed
    std::string message;
};

struct ShiftResult {
    // Every source line followed by CR LF; the position lines before a failure
    // rewritten, the failing line and all after it as they were.
    std::string text;
    // The text of the last line worked on: for a position line its coordinates
    // with "." made ",", for any other line the whole line. Absent when the
    // source has no lines.
    std::optional<std::string> working_text;
    // The last coordinates read, before the offsets, in the regional notation;
    // absent when none was read.
    std::optional<std::string> echo_x, echo_y, echo_z;
    std::size_t shifted_lines = 0;
    // The lines walked: all of them, or up to and including the failing one.
    std::size_t lines = 0;
    std::optional<ShiftFailure> failure;
};

// A position line is one whose first word, after any spaces or tabs, is
// "Object.absolutePosition" in any ASCII letter case, unless its argument has
// no "/" and starts with a letter or "_" (a position named elsewhere). Its
// argument is split at the first two "/"; each coordinate is read with "." or
// "," as the decimal point, the matching offset is added in extended precision,
// and the line keeps what stands before the first coordinate and gets the three
// new values written with "." and joined by "/". Offsets are read with
// `separator`, and the echoes are written with it. The first failure stops the
// rewriting.
[[nodiscard]] ShiftResult shift_positions(
    std::string_view source, const OffsetTexts& offsets, char separator);

// The same, with the text appended to `buffer`, whose memory the result then
// holds: for callers that bring memory prepared for a large text, or that
// shift a script a run of whole lines at a time into one text.
[[nodiscard]] ShiftResult shift_positions(
    std::string_view source, const OffsetTexts& offsets, char separator, std::string buffer);

} // namespace kelvadrin
