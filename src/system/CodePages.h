// Windows only: text between a code page's bytes and UTF-16, for the programs
// that meet the system's wide names and texts (the console tool, the window).
// The code page is a Windows one: CP_ACP, CP_UTF8, the console's. These are
// the program's only calls of MultiByteToWideChar and WideCharToMultiByte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvadrin::os {

// Each function throws std::length_error for a text longer than the system's
// calls take.

[[nodiscard]] std::wstring widen(std::string_view bytes, unsigned code_page);

// For display: characters the code page lacks become a look-alike or its
// default character.
[[nodiscard]] std::string narrow(std::wstring_view text, unsigned code_page);

struct UnmappableCharacter {
    std::size_t offset = 0; // in UTF-16 units from the text's start
    char32_t character = 0; // a surrogate pair as one character
};

struct ExactNarrowing {
    std::string bytes; // meaningless when a character is unmappable
    std::optional<UnmappableCharacter> unmappable; // the first one the code page lacks
};

// For text that is kept: no best-fit mapping, so a character the code page
// lacks ("Ω" under 1252, "Ā" that best fit would make "A") is reported,
// never turned into a look-alike or the default character. So is any
// character whose bytes would not give it back (a lone surrogate).
[[nodiscard]] ExactNarrowing narrow_exactly(std::wstring_view text, unsigned code_page);

} // namespace kelvadrin::os
