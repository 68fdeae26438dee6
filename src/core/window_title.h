// What a window's title bar is given of the working text, which may be a
// whole line of a script, however long: a window manager (or the system) may
// hang on a title that long.
#pragma once

#include <cstddef>
#include <string>

namespace kelvadrin {

inline constexpr std::size_t title_length_limit = 256;

// The text, or its first title_length_limit characters and "…" after them.
// For UTF-16 and UTF-32 text; a surrogate pair is not cut in two.
template <class Char> [[nodiscard]] std::basic_string<Char> bounded_title(std::basic_string<Char> text)
{
    static_assert(sizeof(Char) >= 2, "the ellipsis needs a 16-bit or 32-bit character");
    if (text.size() <= title_length_limit)
        return text;
    text.resize(title_length_limit);
    if (const auto last = static_cast<char32_t>(text.back()); last >= 0xD800 && last <= 0xDBFF)
        text.pop_back();
    text += static_cast<Char>(0x2026);
    return text;
}

} // namespace kelvadrin
