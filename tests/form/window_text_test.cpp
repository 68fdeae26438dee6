// What both windows make of their texts: the program's title, the title
// bar's length, the error box's full stop.
#include "WindowText.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin {
namespace {

TEST(ApplicationTitle, FromTheProgramsFileName)
{
    struct Case {
        std::string path, title;
    };
    const Case cases[] = {
        {"/usr/bin/kelvadrin", "kelvadrin"}, {"/usr/bin/Kelvadrin", "Kelvadrin"},
        {"C:\\Tools\\KELVADRIN.EXE", "Kelvadrin"}, {"kELVADRIN", "kelvadrin"}, {"/opt/Kel.v2.exe", "Kel"},
        {"C:/a\\b/Shift.tool", "Shift"}, {"C:\\Tools\\", ""}, {".exe", ""},
        {"/x/VERSCHIEBEN-\u00D6L", "Verschieben-\u00F6l"},
        {"\u00C4RGER", "\u00C4rger"}, // the first keeps its case, also when it is not ASCII
        {"I\u0130\u0178\u017D\u0141", "Ii\u00FF\u017E\u0142"}, // Latin Extended-A
        {"\u0394\u0395\u039B\u03A4\u0391\u0386", "\u0394\u03B5\u03BB\u03C4\u03B1\u03AC"},
        {"\u0416\u0401\u041B\u0422\u042B\u0419", "\u0416\u0451\u043B\u0442\u044B\u0439"},
        {"X\u1E9E\u1EA0\u0531", "X\u00DF\u1EA1\u0561"},
        {"X\u00D7\u0138\u4E2D", "X\u00D7\u0138\u4E2D"}, // no small form: kept
        {"X\xC4\xFF\xE2\x82", "X\xC4\xFF\xE2\x82"}, // not UTF-8: kept byte for byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(application_title_for(c.path), c.title);
    }
}

TEST(WindowTitle, LongTextsCutWithAnEllipsis)
{
    const std::u16string limit(title_length_limit, u'x');
    EXPECT_EQ(bounded_title(std::u16string(u"Memo1")), u"Memo1");
    EXPECT_EQ(bounded_title(limit), limit);
    EXPECT_EQ(bounded_title(limit + u'y'), limit + u'\u2026');
    // A pair that the limit would cut goes whole.
    const std::u16string pair = limit.substr(1) + u"\U0001F600";
    EXPECT_EQ(bounded_title(pair), limit.substr(1) + u'\u2026');
    EXPECT_EQ(bounded_title(std::wstring(1000, L'x')), std::wstring(title_length_limit, L'x') + L'\u2026');
}

TEST(ErrorText, FullStopFollowsLettersDigitsAndHighCharacters)
{
    for (const char32_t c : {U'a', U'Z', U'0', U'9', U'/', U':', U'~', U'\u00E9', U'\u20AC'})
        EXPECT_TRUE(needs_full_stop(c)) << static_cast<unsigned>(c);
    for (const char32_t c : {U'\0', U'\t', U' ', U'!', U'\'', U')', U',', U'-', U'.'})
        EXPECT_FALSE(needs_full_stop(c)) << static_cast<unsigned>(c);
}

TEST(ErrorText, FullStopAppendedInEveryEncoding)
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

} // namespace
} // namespace kelvadrin
