// Writing a number into a buffer of the caller's, for the shift, which puts
// three of them into one line. Not for other callers: append_number is the
// contract.
#pragma once

#include <cstddef>

namespace kelvadrin {

// The bytes put_number may touch from where it starts writing; the number
// itself is at most 22 characters, the rest lets it copy digits in fixed-size
// blocks.
inline constexpr std::size_t number_room = 48;

// Writes what append_number appends at `out`, which has number_room bytes to
// spare, and returns the end of the characters.
char* put_number(char* out, double value, char separator) noexcept;

} // namespace kelvadrin
