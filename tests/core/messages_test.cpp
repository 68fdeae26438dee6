#include "messages.h"

#include <gtest/gtest.h>

namespace kelvadrin {
namespace {

TEST(Messages, InvalidNumberKeepsTheTextAsRead)
{
    EXPECT_EQ(invalid_number_message(" 1,5x "), "' 1,5x ' is not a valid floating point value");
    EXPECT_EQ(invalid_number_message(""), "'' is not a valid floating point value");
}

TEST(Messages, FileRefusalsNameTheFile)
{
    EXPECT_EQ(not_text_message("s.con", 2),
        "Cannot open file s.con: line 2 holds a NUL byte, which no text script holds");
    EXPECT_EQ(changed_message("s.con"),
        "s.con was changed by another program since it was read; nothing was written");
}

TEST(Messages, FullStopFollowsLettersDigitsAndHighCharacters)
{
    for (const char32_t c : {U'a', U'Z', U'0', U'9', U'/', U':', U'~', U'\u00E9', U'\u20AC'})
        EXPECT_TRUE(needs_full_stop(c)) << static_cast<unsigned>(c);
    for (const char32_t c : {U'\0', U'\t', U' ', U'!', U'\'', U')', U',', U'-', U'.'})
        EXPECT_FALSE(needs_full_stop(c)) << static_cast<unsigned>(c);
}

TEST(Messages, FullStopAppendedInEveryEncoding)
{
    EXPECT_EQ(with_full_stop(std::string("Stream write error")), "Stream write error.");
    EXPECT_EQ(with_full_stop(std::string("Cannot open file 'x'")), "Cannot open file 'x'");
    EXPECT_EQ(with_full_stop(std::string()), "");
    EXPECT_EQ(with_full_stop(std::string("Datei \xF6")), "Datei \xF6."); // 8-bit text
    EXPECT_EQ(with_full_stop(std::string("Datei \u00F6")), "Datei \u00F6."); // UTF-8
    EXPECT_EQ(with_full_stop(std::u16string(u"Datei \u00F6")), u"Datei \u00F6.");
    EXPECT_EQ(with_full_stop(std::u16string(u"a (b)")), u"a (b)");
    EXPECT_EQ(with_full_stop(std::wstring(L"x \U0001F600")), L"x \U0001F600.");
}

TEST(Messages, UnmappableNamesTheCharacterAndItsCode)
{
    EXPECT_EQ(box_line_place(Box::upper, 2), "Line 3 of the upper box");
    EXPECT_EQ(box_line_place(Box::lower, 0), "Line 1 of the lower box");
    EXPECT_EQ(unmappable_message("Line 3 of the upper box", U'\u03A9'),
        "Line 3 of the upper box holds the character '\u03A9' (U+03A9), which an 8-bit script cannot hold");
    EXPECT_EQ(unmappable_message("Wert 1", U'\u2603'),
        "Wert 1 holds the character '\u2603' (U+2603), which an 8-bit script cannot hold");
    EXPECT_EQ(unmappable_message("x", U'\u0100'),
        "x holds the character '\u0100' (U+0100), which an 8-bit script cannot hold");
    EXPECT_EQ(unmappable_message("x", U'\U0001F600'),
        "x holds the character '\U0001F600' (U+1F600), which an 8-bit script cannot hold");
}

TEST(Messages, TooLargeNamesTheScriptAndItsSize)
{
    EXPECT_EQ(too_large_message("/maps/big.con", 734'003'200),
        "Out of memory: the script /maps/big.con (734.0 MB) is too large for the window; kelvadrin-shift "
        "shifts it with less memory");
    struct Row {
        std::uint64_t size;
        const char* shown; // to the nearest tenth of a million bytes
    };
    for (const Row row : {Row{49'999, "(0.0 MB)"}, Row{1'949'999, "(1.9 MB)"}, Row{1'950'000, "(2.0 MB)"}})
        EXPECT_NE(too_large_message("a", row.size).find(row.shown), std::string::npos) << row.size;
}

TEST(Messages, CodePageNamesThePlaceAndTheCodePage)
{
    EXPECT_EQ(code_page_message("Line 3 of C:\\maps\\\u00F6l.con", 932),
        "Line 3 of C:\\maps\\\u00F6l.con holds bytes that the system's code page (932) cannot show "
        "unchanged; kelvadrin-shift.exe keeps every byte");
}

} // namespace
} // namespace kelvadrin
