// UTF-8, the encoding of the messages and names that the windows and the form
// share (file names, captions); script text is 8-bit and never passes here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvadrin {

struct Utf8Character {
    char32_t code = 0;
    std::size_t size = 1; // bytes taken; 1 for a byte that starts no valid character
    bool valid = false;
};

// The character starting at `at` (< text.size()). Overlong forms, surrogates
// and codes above U+10FFFF are not valid.
[[nodiscard]] Utf8Character read_utf8(std::string_view text, std::size_t at) noexcept;

void append_utf8(std::string& out, char32_t code);

} // namespace kelvadrin
