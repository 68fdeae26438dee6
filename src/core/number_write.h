// Writing numbers as the result lines and the echo fields show them: the
// general format with 15 significant digits. The decimal separator is always a
// parameter; nothing here looks at the process locale.
#pragma once

#include <cstddef>
#include <string>

namespace kelvadrin {

// Writes `value` in the general format with 15 significant digits: the exact
// value taken to 18 significant digits (nearest, ties to even), then rounded
// half-up to 15, trailing zeros dropped. Fixed notation for
// 0.0001 <= |value| < 10^15 after rounding, scientific ("1,5E-7", "1E15")
// otherwise. Negative zero is "0"; infinities and NaN are "INF", "-INF", "NAN".
void append_number(std::string& out, double value, char separator);

[[nodiscard]] std::string write_number(double value, char separator);

// The bytes put_number may touch from where it starts writing; the number
// itself is at most 22 characters, the rest lets it copy digits in fixed-size
// blocks.
inline constexpr std::size_t number_room = 48;

// Writes what append_number appends at `out`, which has number_room bytes to
// spare, and returns the end of the characters: for a caller that puts
// several numbers into one buffer of its own (a shifted line's three).
char* put_number(char* out, double value, char separator) noexcept;

} // namespace kelvadrin
