/*
 * Drives the form's "Start" button (Button2) and checks what it leaves behind: the bytes in the
 * lower box, the form's title, the fields that show coordinates, the marks, the focus and the
 * messages collected in errors_. A test fills the upper box and the fields, clicks the button and
 * reads the controls back. The regional separator comes from separator_, so a test that needs a
 * certain one sets it before the click. Tests that run several rows on one form clear errors_ in
 * each row, since messages would otherwise add up.
 */
#include "FormTest.h"
#include "WindowText.h"

namespace kelvadrin::win::test {
namespace {

using Start = FormTest;

TEST_F(Start, RightAfterStartUpCopiesMemo1)
{
    // The fields still hold their initial texts, which are no numbers, yet no error comes: "Memo1"
    // has no position to shift, so no offset is needed.
    click(form_->Button2);
    EXPECT_EQ(bytes_of(form_->Memo2), "Memo1\r\n");
    EXPECT_EQ(text_of(form_->handle()), L"Memo1");
    EXPECT_TRUE(errors_.empty());
}

// A number the user typed is at fault: the focus goes to its field, its text
// selected for typing over.
TEST_F(Start, InitialOffsetsFocusTheField)
{
    // The offsets are left as the form starts with them, so the text "Edit1" itself is what fails
    // to parse once a position line asks for it.
    set_bytes(form_->Memo1, "Object.absolutePosition 1/2/3");
    click(form_->Button2);
    EXPECT_EQ(errors_,
        std::vector<std::wstring>{L"Feld \u201EWert 1\u201C: 'Edit1' is not a valid floating point value."});
    EXPECT_EQ(GetFocus(), form_->Edit1);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(form_->Edit1, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // From 0 to 5 is the whole of "Edit1".
    EXPECT_EQ(start, 0U);
    EXPECT_EQ(end, 5U);
    EXPECT_EQ(error_caption_, application_title());
    EXPECT_EQ(error_caption_, L"kelvadrin_win_tests"); // from kelvadrin_win_tests.exe
    // The line that could not be shifted is still written out, unchanged and with a CR LF added.
    // The title and Edit5 show the coordinates read before the offset failed.
    EXPECT_EQ(bytes_of(form_->Memo2), "Object.absolutePosition 1/2/3\r\n");
    EXPECT_EQ(text_of(form_->handle()), L"1/2/3");
    EXPECT_EQ(text_of(form_->Edit5), L"1");
}

TEST_F(Start, CommaSeparator)
{
    // The comma applies to what the user types and what the form shows; numbers in the script keep
    // their point. So "0,5" is added to 23.45 and written as 23.95, and 1524.12 less 24.12 is
    // written as 1500, without decimals.
    separator_ = L",";
    set_bytes(form_->Memo1, "Object.absolutePosition 1083.89/23.45/1524.12\r\nObject.rotation 0/90/0");
    set_offsets(L"10", L"0,5", L"-24,12");
    click(form_->Button2);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(
        bytes_of(form_->Memo2), "Object.absolutePosition 1093.89/23.95/1500\r\nObject.rotation 0/90/0\r\n");
    // Marks count lines from 0, and the rotation line is not marked because it did not change.
    EXPECT_EQ(view(form_->Memo2).model().marks(text::Mark::changed), std::vector<std::size_t>{0});
    // These fields show the coordinates as they were before the shift: 1083,89 and not 1093,89.
    EXPECT_EQ(text_of(form_->Edit5), L"1083,89");
    EXPECT_EQ(text_of(form_->Edit4), L"23,45");
    EXPECT_EQ(text_of(form_->Edit6), L"1524,12");
    EXPECT_EQ(text_of(form_->handle()), L"Object.rotation 0/90/0");
}

// The area's corners are read with the regional separator, as the offsets
// are, and count only while the area is ticked.
TEST_F(Start, AreaAndWholeMap)
{
    // The first line lies inside the area, as 1083.89 is between 1000 and 1100.5 and 1524.12
    // between 1500 and 1600. The second, at 10/10, lies outside. The last two are shifted only
    // with the whole map ticked.
    const std::string lines[]
        = {"Object.absolutePosition 1083.89/23.45/1524.12\r\n", "Object.absolutePosition 10/0/10\r\n",
            "CombatArea.addAreaPoint 1000/1500\r\n", "ObjectTemplate.position 1/2/3\r\n"};
    const std::string source = lines[0] + lines[1] + lines[2] + lines[3];
    // Each shifted by 10, 0.5 and -24.12.
    const std::string inside = "Object.absolutePosition 1093.89/23.95/1500\r\n";
    const std::string outside = "Object.absolutePosition 20/0.5/-14.12\r\n";
    // An area point has two numbers, x and z, so it takes the first and third offsets: 1000 + 10
    // and 1500 - 24.12.
    const std::string area_point = "CombatArea.addAreaPoint 1010/1475.88\r\n";
    const std::string sound = "ObjectTemplate.position 11/2.5/-21.12\r\n";
    struct Row {
        const char* name;
        bool area;
        std::wstring x2; // the other corners: 1000/1500 and x/1600
        bool whole_map;
        std::string result;
        std::wstring title, error;
    };
    // With the area unticked the corner "1x" is never reported, while with it ticked the run fails
    // at the first position and the source comes out unchanged. The title is the whole last line
    // when neither box is ticked, but only its coordinates when one is.
    const Row rows[] = {
        {"area", true, L"1100,5", false, inside + lines[1] + lines[2] + lines[3], L"1/2/3", L""},
        {"corners unticked", false, L"1x", false, inside + outside + lines[2] + lines[3],
            L"ObjectTemplate.position 1/2/3", L""},
        {"whole map", false, L"1100,5", true, inside + outside + area_point + sound, L"1/2/3", L""},
        // The two exclude each other: the whole map ticked after the area unticks it.
        {"the area, then the whole map", true, L"1100,5", true, inside + outside + area_point + sound,
            L"1/2/3", L""},
        {"bad corner", true, L"1x", false, source, L"1083,89/23,45/1524,12",
            L"Feld \u201EX bis\u201C: '1x' is not a valid floating point value."},
    };
    separator_ = L",";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set_bytes(form_->Memo1, source);
        set_offsets(L"10", L"0,5", L"-24,12");
        // The form lives through all rows, so a box is clicked only where its state differs from
        // the row's. The area must come first: in the fourth row the second click then unticks it,
        // which the check on CheckBox1 below expects.
        if (row.area != ticked(form_->CheckBox1))
            click(form_->CheckBox1);
        if (row.whole_map != ticked(form_->CheckBox2))
            click(form_->CheckBox2);
        set_window_text(form_->Edit7, L"1000");
        set_window_text(form_->Edit8, L"1500");
        set_window_text(form_->Edit9, row.x2);
        set_window_text(form_->Edit10, L"1600");
        errors_.clear();
        click(form_->Button2);
        EXPECT_EQ(ticked(form_->CheckBox1), row.area && !row.whole_map);
        EXPECT_EQ(bytes_of(form_->Memo2), row.result);
        EXPECT_EQ(text_of(form_->handle()), row.title);
        EXPECT_EQ(errors_, row.error.empty() ? std::vector<std::wstring>{} : std::vector{row.error});
    }
}

TEST_F(Start, SeparatorAskedForEachRun)
{
    struct Row {
        std::wstring separator, offset;
        std::string line;
        std::wstring error;
    };
    // A separator that is empty or outside the 8-bit characters falls back to the point. In the
    // third row "0,5" is no number with a point as separator, so the line comes out unshifted.
    const Row rows[] = {
        {L",", L"0,5", "Object.absolutePosition 1.5/2/3", L""},
        {L".", L"0.5", "Object.absolutePosition 1.5/2/3", L""},
        {L".", L"0,5", "Object.absolutePosition 1/2/3",
            L"Feld \u201EWert 1\u201C: '0,5' is not a valid floating point value."},
        {L"\u066B", L"0.5", "Object.absolutePosition 1.5/2/3", L""}, // not 8-bit: "."
        {L"", L"0.5", "Object.absolutePosition 1.5/2/3", L""},
    };
    set_bytes(form_->Memo1, "Object.absolutePosition 1/2/3");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.separator));
        // Changed between runs of one form, so a separator remembered from the first run would
        // fail the second row.
        separator_ = row.separator;
        set_offsets(row.offset, L"0", L"0");
        errors_.clear();
        click(form_->Button2);
        EXPECT_EQ(bytes_of(form_->Memo2), row.line + "\r\n");
        EXPECT_EQ(errors_, row.error.empty() ? std::vector<std::wstring>{} : std::vector{row.error});
    }
}

TEST_F(Start, EveryByteComesBackUnchanged)
{
    ASSERT_EQ(GetACP(), 1252u) << "the bytes are those of a Windows-1252 system";
    std::string bytes;
    // Zero is left out because it would end the window's text, and CR and LF because they would
    // break the line; they appear only as a pair further on.
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    }
    // Windows-1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D, so these are the bytes
    // most easily lost on a trip through wide characters.
    const std::string text = bytes + "\r\nline two \xA0\x81\x8D\x8F\x90\x9D\r\n";
    ASSERT_TRUE(set_bytes(form_->Memo1, text));
    EXPECT_EQ(bytes_of(form_->Memo1), text);
    click(form_->Button2);
    EXPECT_EQ(bytes_of(form_->Memo2), text);
    EXPECT_TRUE(errors_.empty());
}

// A field: "Start" stops at it. No best fit: "Ā" is not "A".
TEST_F(Start, CharacterTheCodePageLacksStopsIt)
{
    set_bytes(form_->Memo1, "Object.absolutePosition 1/2/3");
    set_offsets(L"0", L"\u0100", L"0");
    click(form_->Button2);
    EXPECT_EQ(errors_,
        std::vector<std::wstring>{
            L"Wert 2 holds the character '\u0100' (U+0100), which an 8-bit script cannot hold."});
    // The lower box and the title keep their initial texts: this failure comes before any output,
    // unlike an offset that is no number, where the lines are still written.
    EXPECT_EQ(bytes_of(form_->Memo2), "Memo2\r\n");
    EXPECT_EQ(text_of(form_->handle()), L"Kelvadrin");
}

// A box takes no such character, typed or pasted: the message names it and
// its line, and nothing is inserted.
TEST_F(Start, ABoxRefusesACharacterTheCodePageLacks)
{
    // A pointer to member, so that the table names a box without a form; it is applied to the
    // current form in the loop.
    struct Row {
        HWND TForm1::*box;
        std::wstring typed;
        bool pasted;
        std::wstring error;
    };
    const Row rows[] = {
        {&TForm1::Memo1, L"\u03A9", false,
            L"Line 2 of the upper box holds the character '\u03A9' (U+03A9), which an 8-bit script cannot "
            L"hold."},
        {&TForm1::Memo2, L"ok\r\n\U0001F600", true,
            L"Line 2 of the lower box holds the character '\U0001F600' (U+1F600), which an 8-bit script "
            L"cannot hold."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.typed));
        errors_.clear();
        const HWND box = form_.get()->*row.box;
        set_bytes(box, "one\r\ntwo \r\nthree");
        SendMessageW(box, EM_SETSEL, 9, 9);
        SetFocus(box);
        if (row.pasted) {
            view(box).insert(row.typed);
        } else {
            for (const wchar_t unit : row.typed)
                SendMessageW(box, WM_CHAR, unit, 1);
        }
        pump();
        EXPECT_EQ(errors_, std::vector{row.error});
        EXPECT_EQ(bytes_of(box), "one\r\ntwo \r\nthree");
    }
}

TEST_F(Start, TitleBoundedWorkingTextWhole)
{
    const std::string line(1000, 'x');
    set_bytes(form_->Memo1, line + "\r\n");
    click(form_->Button2);
    // Only the title is cut, with an ellipsis after the limit; the working text keeps all 1000
    // characters.
    EXPECT_EQ(text_of(form_->handle()), std::wstring(title_length_limit, L'x') + L'\u2026');
    EXPECT_EQ(form_->working_text(), line);
}

TEST_F(Start, FailureSelectsItsLineAndNamesIt)
{
    std::string source;
    for (int i = 0; i < 300; ++i)
        source += i == 250 ? "Object.absolutePosition 1/2/3x\r\n" : "Object.rotation 0/0/0\r\n";
    set_bytes(form_->Memo1, source);
    set_offsets(L"0", L"0", L"0");
    click(form_->Button2);
    ASSERT_EQ(errors_, std::vector<std::wstring>{L"Zeile 251: '3x' is not a valid floating point value."});
    const TextView& upper = view(form_->Memo1);
    // The selection runs to the start of the next line and so takes in the line break, while the
    // caret stays at its front.
    EXPECT_EQ(upper.model().selection(),
        (text::Range{upper.model().line_start(250), upper.model().line_start(251)}));
    EXPECT_EQ(upper.model().caret(), upper.model().line_start(250));
    EXPECT_GT(upper.first_visible_line(), 200U);
    EXPECT_LE(upper.first_visible_line(), 250U);
    EXPECT_EQ(GetFocus(), form_->Memo1);
    // The line marked; none of the lines before it changed.
    EXPECT_EQ(upper.model().marks(text::Mark::failing), std::vector<std::size_t>{250});
    EXPECT_TRUE(view(form_->Memo2).model().marks(text::Mark::changed).empty());
}

TEST_F(Start, ErrorBoxEndsWithTheFullStopRule)
{
    // A full stop is added to the first message, but not to the second, which ends with a closing
    // bracket.
    show_error(form_->handle(), L"Cannot open file C:\\x\\y.con");
    show_error(form_->handle(), L"Cannot open file C:\\x\\(y)");
    EXPECT_EQ(errors_,
        (std::vector<std::wstring>{L"Cannot open file C:\\x\\y.con.", L"Cannot open file C:\\x\\(y)"}));
}

} // namespace
} // namespace kelvadrin::win::test
