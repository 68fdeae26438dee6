#include "application_title.h"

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

} // namespace
} // namespace kelvadrin
