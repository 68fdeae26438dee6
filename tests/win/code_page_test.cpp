#include "FormTest.h"

#include <cstdlib>

namespace kelvadrin::win::test {
namespace {

using kelvadrin::test::file_contents;
using kelvadrin::test::put_file;

// The boxes hold a script's bytes and convert none, so every script comes
// back byte for byte whatever the system's code page. `make windows` runs
// these tests under 1252 and again under 932 (KELVADRIN_CODE_PAGE says which
// is meant), where a two-byte code page would have changed or refused some.
using CodePage = FolderFormTest;

void expect_code_page()
{
    if (const char* expected = std::getenv("KELVADRIN_CODE_PAGE")) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected))) << "the prefix's language";
    }
}

// "Straße äöü ÿ" in Windows-1252, and a comment in UTF-8.
const std::string western = "rem Stra\xDF"
                            "e \xE4\xF6\xFC \xFF\r\n";
const std::string utf8_comment = "rem caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve\r\n";
const std::string position = "Object.absolutePosition 1/2/3\r\n";

TEST_F(CodePage, ScriptsComeBackByteForByte)
{
    expect_code_page();
    struct Row {
        const char* name;
        std::string file;
    };
    // The notes say what 932 would do to the bytes as text.
    const Row rows[] = {
        {"western and UTF-8", western + utf8_comment + position},
        {"Shift JIS", "rem \x93\xFA\x96\x7B \xB1\xB2\r\n" + position},
        {"single bytes without a character of their own", "rem \x80\xA0\xFD\xFE\xFF\r\n" + position},
        {"western", position + western}, // 0xFC 0x20 is no pair
        {"UTF-8", position + position + utf8_comment}, // 0x94 0x20 neither
        {"lead byte before the line break", "rem \x82\r\n" + position}, // it would take the CR
        {"a character with two codes", position + "rem \xED\x40\r\n"}, // it would come back as 0xFA 0x5C
    };
    set_offsets(L"0", L"0", L"0");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        errors_.clear();
        set_bytes(form_->Memo1, "held\r\n");
        put_file(folder_ / "in.con", row.file);
        answers_ = {path(L"in.con"), path(L"out.con")};
        click(form_->Button1);
        click(form_->Button2);
        click(form_->Button3);
        EXPECT_TRUE(errors_.empty()) << testing::PrintToString(errors_);
        EXPECT_EQ(bytes_of(form_->Memo1), row.file);
        EXPECT_EQ(file_contents(folder_ / "out.con"), row.file);
    }
}

// Each byte is one character: the system's where its code page has one byte
// a character, Windows-1252's where it has two (932); under 932 the bytes of
// Shift JIS show as Windows-1252 characters, and a typed character that
// Windows-1252 lacks is refused.
TEST_F(CodePage, BoxesShowEachByteAsOneCharacter)
{
    expect_code_page();
    set_bytes(form_->Memo1, "rem \xE4\x93\xFA\x96\x7B\r\n");
    EXPECT_EQ(view(form_->Memo1).text(), L"rem \u00E4\u201C\u00FA\u2013{\r\n");
    view(form_->Memo1).set_caret(4);
    EXPECT_TRUE(view(form_->Memo1).insert(L"\u00F6"));
    EXPECT_FALSE(view(form_->Memo1).insert(L"\u65E5"));
    EXPECT_EQ(bytes_of(form_->Memo1), "rem \xF6\xE4\x93\xFA\x96\x7B\r\n");
    EXPECT_EQ(errors_,
        std::vector<std::wstring>{L"Line 1 of the upper box holds the character '\u65E5' (U+65E5), which an "
                                  L"8-bit script cannot hold."});
}

} // namespace
} // namespace kelvadrin::win::test
