/*
 * Checks the mapping between bytes and UTF-16 text that a CharacterTable builds from two arrays,
 * one with each byte's character and one with its lower case. Text goes through decode and encode,
 * and encode reports a character that has no byte instead of giving a substitute. The display form
 * and the case folding are checked byte by byte.
 */
#include "CharacterTable.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin::text {
namespace {

// Windows-1252 with ASCII's lower case only, as a window without Unicode's
// case tables could make it.
CharacterTable ascii_cased_1252()
{
    ByteCharacters lower = windows_1252();
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 0x20);
    }
    // Bytes outside A to Z have the same character in both arrays, so this table knows no lower
    // case for them.
    return {windows_1252(), lower};
}

TEST(CharacterTable, EveryByteComesBack)
{
    const CharacterTable table = ascii_cased_1252();
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    // The round trip holds for all 256 values because each byte decodes to a character of its own,
    // unassigned bytes included.
    const Encoded back = table.encode(table.decode(bytes));
    EXPECT_FALSE(back.unmappable);
    EXPECT_EQ(back.bytes, bytes);
}

TEST(CharacterTable, Encodes)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::string bytes;
        // The offset counts char16_t units, so the omega after "ab" is at 2. A pair is reported at
        // its first unit with the joined code: D83D DE00 gives 0x1F600.
        std::optional<UnmappableCharacter> unmappable;
    };
    const Case cases[] = {
        {"Latin-1", u"Kl\u00E4nge", "Kl\xE4nge", std::nullopt},
        {"the euro sign", u"\u20AC 5", "\x80 5", std::nullopt},
        {"an unassigned byte's control character", u"\u0081", "\x81", std::nullopt},
        {"a character 1252 lacks", u"ab\u03A9", "", UnmappableCharacter{2, 0x03A9}},
        {"a surrogate pair as one character", u"a\U0001F600", "", UnmappableCharacter{1, 0x1F600}},
        {"a lone surrogate", u"a\xD800", "", UnmappableCharacter{1, 0xD800}},
    };
    const CharacterTable table = ascii_cased_1252();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Encoded encoded = table.encode(c.text);
        // This must be an ASSERT: the branch below dereferences the encoded optional.
        ASSERT_EQ(encoded.unmappable.has_value(), c.unmappable.has_value());
        if (c.unmappable) {
            EXPECT_EQ(encoded.unmappable->offset, c.unmappable->offset);
            EXPECT_EQ(encoded.unmappable->character, c.unmappable->character);
        } else {
            EXPECT_EQ(encoded.bytes, c.bytes);
        }
    }
}

TEST(CharacterTable, ShowsControlsAsPictures)
{
    const CharacterTable table = ascii_cased_1252();
    EXPECT_EQ(table.shown('\r'), u'\u240D');
    EXPECT_EQ(table.shown('\0'), u'\u2400');
    EXPECT_EQ(table.shown('\t'), u'\t'); // drawn as blanks to the next stop
    EXPECT_EQ(table.shown(0x7F), u'\u2421');
    EXPECT_EQ(table.shown(0x80), u'\u20AC');
    EXPECT_EQ(table.character('\r'), u'\r'); // copied as itself
}

TEST(CharacterTable, FoldsByItsLowerCase)
{
    ByteCharacters lower = windows_1252();
    lower[0xC4] = u'\u00E4'; // Ä
    lower[0x8A] = u'\u0161'; // Š
    const CharacterTable table(windows_1252(), lower);
    // Folding gives a byte, not a character: 0x8A is U+0160, its lower case U+0161, and that
    // character's byte is 0x9A.
    EXPECT_EQ(table.folded()[0xC4], 0xE4);
    EXPECT_EQ(table.folded()[0x8A], 0x9A);
    EXPECT_EQ(table.folded()['A'], 'A'); // this table's A has no lower case
}

} // namespace
} // namespace kelvadrin::text
