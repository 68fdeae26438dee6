/*
 * Expected texts pin the wording of messages and the rule for ending one with a full stop.
 * needs_full_stop judges a single character; with_full_stop is tried on byte, UTF-16 and wide
 * strings, where the last character shows whether a stop is added.
 */
#include "messages.h"

#include <gtest/gtest.h>

namespace kelvadrin {
namespace {

TEST(Messages, InvalidNumberKeepsTheTextAsRead)
{
    EXPECT_EQ(invalid_number_message(" 1,5x "), "' 1,5x ' is not a valid floating point value");
    EXPECT_EQ(invalid_number_message(""), "'' is not a valid floating point value");
}

TEST(Messages, FullStopFollowsLettersDigitsAndHighCharacters)
{
    // The slash and the colon border the digits in ASCII and take a stop too; the full stop, just
    // below the slash, does not.
    for (const char32_t c : {U'a', U'Z', U'0', U'9', U'/', U':', U'~', U'\u00E9', U'\u20AC'})
        EXPECT_TRUE(needs_full_stop(c)) << static_cast<unsigned>(c);
    for (const char32_t c : {U'\0', U'\t', U' ', U'!', U'\'', U')', U',', U'-', U'.'})
        EXPECT_FALSE(needs_full_stop(c)) << static_cast<unsigned>(c);
}

TEST(Messages, FullStopAppendedInEveryEncoding)
{
    EXPECT_EQ(with_full_stop(std::string("Stream write error")), "Stream write error.");
    EXPECT_EQ(with_full_stop(std::string("Cannot open file 'x'")), "Cannot open file 'x'");
    // An empty text has no last character to judge, so it stays empty.
    EXPECT_EQ(with_full_stop(std::string()), "");
    // F6 alone is not complete UTF-8, yet it must count as a high character.
    EXPECT_EQ(with_full_stop(std::string("Datei \xF6")), "Datei \xF6."); // 8-bit text
    EXPECT_EQ(with_full_stop(std::string("Datei \u00F6")), "Datei \u00F6."); // UTF-8
    EXPECT_EQ(with_full_stop(std::u16string(u"Datei \u00F6")), u"Datei \u00F6.");
    EXPECT_EQ(with_full_stop(std::u16string(u"a (b)")), u"a (b)");
    EXPECT_EQ(with_full_stop(std::wstring(L"x \U0001F600")), L"x \U0001F600.");
}

TEST(Messages, UnmappableNamesTheCharacterAndItsCode)
{
    EXPECT_EQ(unmappable_message("Line 3 of the upper box", U'\u03A9'),
        "Line 3 of the upper box holds the character '\u03A9' (U+03A9), which an 8-bit script cannot hold");
    EXPECT_EQ(unmappable_message("Wert 1", U'\u2603'),
        "Wert 1 holds the character '\u2603' (U+2603), which an 8-bit script cannot hold");
    // The code has at least four hex digits, hence the leading zero in 0100; U+1F600 below takes
    // five.
    EXPECT_EQ(unmappable_message("x", U'\u0100'),
        "x holds the character '\u0100' (U+0100), which an 8-bit script cannot hold");
    EXPECT_EQ(unmappable_message("x", U'\U0001F600'),
        "x holds the character '\U0001F600' (U+1F600), which an 8-bit script cannot hold");
}

} // namespace
} // namespace kelvadrin
