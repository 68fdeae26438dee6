/*
 * Converts between bytes and characters through a table of 256 entries and its inverse, a list of
 * pairs sorted by character. Reading a byte is a plain lookup, while encode() takes each UTF-16
 * unit to byte(), which searches the sorted list. The constructor builds that list first, since
 * the table for folding case is worked out with the same search.
 */
#include "CharacterTable.h"

#include <algorithm>

namespace kelvadrin::text {
namespace {

// Entry i belongs to byte 0x80 + i, so byte 0x83 gives U+0192; outside this block a byte's
// character has the byte's own number.
constexpr std::array<char16_t, 32> cp1252_high = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
    0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C,
    0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr ByteCharacters make_1252()
{
    ByteCharacters table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = static_cast<char16_t>(b);
    for (std::size_t i = 0; i < cp1252_high.size(); ++i)
        table[0x80 + i] = cp1252_high[i];
    return table;
}

// A constant of static storage, so the reference windows_1252() returns stays valid.
constexpr ByteCharacters cp1252 = make_1252();

bool high_surrogate(char16_t c) noexcept
{
    return c >= 0xD800 && c < 0xDC00;
}

bool low_surrogate(char16_t c) noexcept
{
    return c >= 0xDC00 && c < 0xE000;
}

} // namespace

const ByteCharacters& windows_1252() noexcept
{
    return cp1252;
}

CharacterTable::CharacterTable(const ByteCharacters& characters, const ByteCharacters& lower_case)
    : characters_(characters)
{
    for (std::size_t b = 0; b < characters_.size(); ++b)
        bytes_.emplace_back(characters_[b], static_cast<unsigned char>(b));
    // Of two bytes with one character, the lower one is typed.
    std::stable_sort(
        bytes_.begin(), bytes_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Has to follow the sort, as byte() searches `bytes_`. A byte whose lower case has no byte in
    // this code page folds to itself.
    for (std::size_t b = 0; b < folded_.size(); ++b) {
        const std::optional<char> lower = byte(lower_case[b]);
        folded_[b] = lower ? static_cast<unsigned char>(*lower) : static_cast<unsigned char>(b);
    }
}

char16_t CharacterTable::shown(unsigned char byte) const noexcept
{
    // The pictures lie in the order of the control codes: 0x0D gives U+240D. A tab keeps its own
    // character.
    if (byte < 0x20 && byte != '\t')
        return static_cast<char16_t>(0x2400 + byte);
    if (byte == 0x7F)
        return u'\u2421';
    return characters_[byte];
}

std::u16string CharacterTable::decode(std::string_view bytes) const
{
    std::u16string text(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
        [this](char b) { return characters_[static_cast<unsigned char>(b)]; });
    return text;
}

std::optional<char> CharacterTable::byte(char32_t character) const noexcept
{
    // Checked before the narrowing, which would turn U+1F600 into 0xF600 and might find a byte for
    // it.
    if (character > 0xFFFF)
        return std::nullopt;
    const auto c = static_cast<char16_t>(character);
    const auto found = std::lower_bound(bytes_.begin(), bytes_.end(), c,
        [](const auto& entry, char16_t wanted) { return entry.first < wanted; });
    if (found == bytes_.end() || found->first != c)
        return std::nullopt;
    return static_cast<char>(found->second);
}

Encoded CharacterTable::encode(std::u16string_view text) const
{
    Encoded result;
    result.bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Half of a surrogate pair is never looked up, even if the table has an entry with that
        // number.
        if (const std::optional<char> b
            = high_surrogate(text[i]) || low_surrogate(text[i]) ? std::nullopt : byte(text[i])) {
            result.bytes += *b;
            continue;
        }
        const bool pair = high_surrogate(text[i]) && i + 1 < text.size() && low_surrogate(text[i + 1]);
        // For 0xD83D 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600; a surrogate without its
        // partner is reported as it stands.
        const char32_t character = pair ? 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10)
                + (static_cast<char32_t>(text[i + 1]) - 0xDC00)
                                        : text[i];
        result.unmappable = UnmappableCharacter{i, character};
        return result;
    }
    return result;
}

} // namespace kelvadrin::text
