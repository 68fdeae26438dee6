// What reading and writing numbers share; not for other callers.
#pragma once

#include <cstdint>

namespace kelvadrin {

// 10 or more when `c` is not a decimal digit.
inline unsigned digit_of(char c) noexcept
{
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

// Times a byte's value, that value in each of a word's eight bytes.
inline constexpr std::uint64_t each_byte = 0x0101010101010101;

} // namespace kelvadrin
