#include "FormTest.h"

#include <cstdlib>

namespace kelvadrin::win::test {
namespace {

using kelvadrin::test::file_contents;
using kelvadrin::test::put_file;

// The boxes hold text in the system's code page. A script goes through them
// byte for byte, or is not loaded: the message names its first line that the
// code page cannot show unchanged, and the box keeps what it held. Each row
// runs where its code page is the system's; `make windows` runs these tests
// under 1252 and again under 932 (KELVADRIN_CODE_PAGE says which is meant).
using CodePage = FolderFormTest;

// "Straße äöü ÿ" in Windows-1252, and a comment in UTF-8.
const std::string western = "rem Stra\xDF"
                            "e \xE4\xF6\xFC \xFF\r\n";
const std::string utf8_comment = "rem caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve\r\n";
const std::string position = "Object.absolutePosition 1/2/3\r\n";

TEST_F(CodePage, ScriptsComeBackByteForByteOrAreRefused)
{
    if (const char* expected = std::getenv("KELVADRIN_CODE_PAGE")) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected))) << "the prefix's language";
    }
    struct Row {
        UINT code_page;
        const char* name;
        std::string file;
        int refused_line; // one-based; 0 when the script comes back whole
    };
    const Row rows[] = {
        {1252, "western and UTF-8", western + utf8_comment + position, 0}, // every byte: Files.OpenStartSave
        {932, "Shift JIS", "rem \x93\xFA\x96\x7B \xB1\xB2\r\n" + position, 0},
        {932, "single bytes without a character of their own", "rem \x80\xA0\xFD\xFE\xFF\r\n" + position, 0},
        {932, "western", position + western, 2}, // 0xFC 0x20 is no pair
        {932, "UTF-8", position + position + utf8_comment, 3}, // 0x94 0x20 neither
        {932, "lead byte before the line break", "rem \x82\r\n" + position, 1}, // it would take the CR
        {932, "a character with two codes", position + "rem \xED\x40\r\n", 2}, // it comes back as 0xFA 0x5C
    };
    int run = 0;
    for (const Row& row : rows) {
        if (row.code_page != GetACP())
            continue;
        SCOPED_TRACE(row.name);
        ++run;
        errors_.clear();
        set_box_text(form_->Memo1, "held\r\n");
        set_offsets(L"0", L"0", L"0");
        put_file(folder_ / "in.con", row.file);
        answers_ = {path(L"in.con"), path(L"out.con")};
        click(form_->Button1);
        if (row.refused_line != 0) {
            EXPECT_EQ(errors_,
                std::vector<std::wstring>{L"Line " + std::to_wstring(row.refused_line) + L" of "
                    + path(L"in.con") + L" holds bytes that the system's code page ("
                    + std::to_wstring(row.code_page)
                    + L") cannot show unchanged; kelvadrin-shift.exe keeps every byte."});
            EXPECT_EQ(bytes_of(form_->Memo1), "held\r\n");
            continue;
        }
        click(form_->Button2);
        click(form_->Button3);
        EXPECT_TRUE(errors_.empty()) << testing::PrintToString(errors_);
        EXPECT_EQ(bytes_of(form_->Memo1), row.file);
        EXPECT_EQ(file_contents(folder_ / "out.con"), row.file);
    }
    if (run == 0)
        GTEST_SKIP() << "no scripts for code page " << GetACP();
}

} // namespace
} // namespace kelvadrin::win::test
