// How a box's bytes are shown and typed: each byte is one character of an
// 8-bit code page, and a character typed or pasted becomes its byte. The
// window that shows the box makes the table (Windows-1252, or the system's
// code page), so the box itself never converts a byte it holds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvadrin::text {

using ByteCharacters = std::array<char16_t, 256>;

// Windows-1252, its five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// given the C1 control characters of the same code, so that every byte has a
// character and comes back from it.
[[nodiscard]] const ByteCharacters& windows_1252() noexcept;

// The first character of a text that the table has no byte for.
struct UnmappableCharacter {
    std::size_t offset = 0; // in UTF-16 units
    char32_t character = 0; // a surrogate pair as one character
};

struct Encoded {
    std::string bytes; // meaningless when a character is unmappable
    std::optional<UnmappableCharacter> unmappable;
};

class CharacterTable {
public:
    // `characters` gives each byte its character; `lower_case` each byte's
    // character in lower case, for searching without regard to case.
    CharacterTable(const ByteCharacters& characters, const ByteCharacters& lower_case);

    [[nodiscard]] char16_t character(unsigned char byte) const noexcept { return characters_[byte]; }
    // What a line shows for the byte: control characters as their pictures
    // (a lone CR as "␍"), so every byte takes one column.
    [[nodiscard]] char16_t shown(unsigned char byte) const noexcept;
    [[nodiscard]] std::u16string decode(std::string_view bytes) const;
    // No look-alike and no "?": a character without its own byte is reported.
    [[nodiscard]] Encoded encode(std::u16string_view text) const;
    [[nodiscard]] std::optional<char> byte(char32_t character) const noexcept;
    // Each byte as the byte of its character in lower case.
    [[nodiscard]] const std::array<unsigned char, 256>& folded() const noexcept { return folded_; }

private:
    ByteCharacters characters_;
    std::array<unsigned char, 256> folded_{};
    std::vector<std::pair<char16_t, unsigned char>> bytes_; // sorted by character
};

} // namespace kelvadrin::text
