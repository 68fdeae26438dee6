/*
 * Feeds source text and typed offsets to shift_positions and checks the rewritten text, the
 * working text, the echoed coordinates and the failure. A table runs single lines through
 * expect_line_result; the tests after it pass whole sources, where line endings, line order or a
 * failure part way matter. Shifted coordinates come out with a decimal point, while offsets,
 * working text and echoes follow the separator given as the last argument.
 */
#include "LineResult.h"
#include "shift.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin {
namespace {

// One source line with its expected outcome. The result is written without a line ending, and a
// failing line is expected back unchanged.
struct LineCase {
    const char* name;
    std::string line;
    OffsetTexts offsets;
    std::string result; // the line as the result holds it
    // For a coordinate line this is the text after the keyword, with commas and before the offsets
    // are added; for other lines it is the line as read.
    std::string working; // the working text after the line
    std::string failure; // empty when the line shifts
};

// Zero offsets still send the numbers through reading and writing, so -1004.800 comes back as
// -1004.8.
const OffsetTexts zero{"0", "0", "0"};
// Comma notation, so these texts fit only calls that pass ','. The third one cancels the decimals
// of 1524.12, which comes out as 1500.
const OffsetTexts typed{"10", "0,5", "-24,12"};

// In the first case 1083.89 + 10 = 1093.89 and 23.45 + 0.5 = 23.95. A keyword glued to more text,
// or followed by a name, passes unchanged without a failure. Otherwise three numbers are required:
// a missing one is read as '', and everything after the second slash belongs to the third, so
// 1/2/3/4 fails on '3/4'. The sum is checked as well: 1E308 can be read, but twice that overflows.
const LineCase line_cases[] = {
    {"shifts a position line", "Object.absolutePosition 1083.89/23.45/1524.12", typed,
        "Object.absolutePosition 1093.89/23.95/1500", "1083,89/23,45/1524,12", ""},
    {"zero offsets give the line back", "Object.absolutePosition 1083.89/23.45/1524.12", zero,
        "Object.absolutePosition 1083.89/23.45/1524.12", "1083,89/23,45/1524,12", ""},
    {"nine-character first coordinate", "Object.absolutePosition -1004.800/5/6", zero,
        "Object.absolutePosition -1004.8/5/6", "-1004,800/5/6", ""},
    {"all zero", "Object.absolutePosition 0/0/0", typed, "Object.absolutePosition 10/0.5/-24.12", "0/0/0",
        ""},
    {"short first, long third", "Object.absolutePosition 512.5/40/-700.25", zero,
        "Object.absolutePosition 512.5/40/-700.25", "512,5/40/-700,25", ""},
    {"seven-character second coordinate", "Object.absolutePosition 1/-23.456/2", zero,
        "Object.absolutePosition 1/-23.456/2", "1/-23,456/2", ""},
    {"keeps indentation and the keyword as written", "\t  object.ABSOLUTEPOSITION\t 1/2/3", typed,
        "\t  object.ABSOLUTEPOSITION\t 11/2.5/-21.12", "1/2/3", ""},
    {"reads commas in the file", "Object.absolutePosition 1,5/2/3", zero, "Object.absolutePosition 1.5/2/3",
        "1,5/2/3", ""},
    {"blanks around coordinates", "Object.absolutePosition  1 / 2/3  ", zero,
        "Object.absolutePosition  1/2/3", "1 / 2/3  ", ""},
    {"named position stays", "object.absolutePosition v_spawn_pos", typed,
        "object.absolutePosition v_spawn_pos", "object.absolutePosition v_spawn_pos", ""},
    {"underscore name stays", "Object.absolutePosition _base", typed, "Object.absolutePosition _base",
        "Object.absolutePosition _base", ""},
    {"keyword glued to a digit stays", "Object.absolutePosition1.5/2/3", typed,
        "Object.absolutePosition1.5/2/3", "Object.absolutePosition1.5/2/3", ""},
    {"longer word stays", "Object.absolutePositionX 1/2/3", typed, "Object.absolutePositionX 1/2/3",
        "Object.absolutePositionX 1/2/3", ""},
    {"other command stays", "Object.rotation 1.5/2/3", typed, "Object.rotation 1.5/2/3",
        "Object.rotation 1.5/2/3", ""},
    {"keyword alone", "Object.absolutePosition", zero, "Object.absolutePosition", "",
        "'' is not a valid floating point value"},
    {"missing third coordinate", "Object.absolutePosition 1/2", zero, "Object.absolutePosition 1/2", "1/2",
        "'' is not a valid floating point value"},
    {"single number is a missing coordinate", "Object.absolutePosition 5", zero, "Object.absolutePosition 5",
        "5", "'' is not a valid floating point value"},
    {"text after the third coordinate", "Object.absolutePosition 1/2/3 # top", zero,
        "Object.absolutePosition 1/2/3 # top", "1/2/3 # top",
        "'3 # top' is not a valid floating point value"},
    {"further slash stays in the third", "Object.absolutePosition 1/2/3/4", zero,
        "Object.absolutePosition 1/2/3/4", "1/2/3/4", "'3/4' is not a valid floating point value"},
    {"message shows the text with commas", "Object.absolutePosition 1.5x/2/3", zero,
        "Object.absolutePosition 1.5x/2/3", "1,5x/2/3", "'1,5x' is not a valid floating point value"},
    {"coordinate too large", "Object.absolutePosition 1E400/0/0", zero, "Object.absolutePosition 1E400/0/0",
        "1E400/0/0", "Floating point overflow"},
    {"offset not a number", "Object.absolutePosition 1/2/3", {"Edit1", "Edit2", "Edit3"},
        "Object.absolutePosition 1/2/3", "1/2/3", "'Edit1' is not a valid floating point value"},
    {"third offset read last", "Object.absolutePosition 1/2/3", {"1", "2", "x"},
        "Object.absolutePosition 1/2/3", "1/2/3", "'x' is not a valid floating point value"},
    {"offset read in the regional notation", "Object.absolutePosition 1/2/3", {"0.5", "0", "0"},
        "Object.absolutePosition 1/2/3", "1/2/3", "'0.5' is not a valid floating point value"},
    {"sum too large", "Object.absolutePosition 1E308/0/0", {"1E308", "0", "0"},
        "Object.absolutePosition 1E308/0/0", "1E308/0/0", "Floating point overflow"},
};

TEST(ShiftLine, Table)
{
    for (const LineCase& c : line_cases) {
        SCOPED_TRACE(c.name);
        expect_line_result(shift_positions(c.line, c.offsets, ','), c.result, c.working, c.failure);
    }
}

// Echoes hold the coordinates as read, before the offsets: echo_x is 1083,89 although the line is
// rewritten with 1093.89.
TEST(Shift, EchoesCoordinatesInTheRegionalNotation)
{
    const ShiftResult comma = shift_positions("Object.absolutePosition 1083.89/23.45/1524.12", typed, ',');
    EXPECT_EQ(comma.echo_x, "1083,89");
    EXPECT_EQ(comma.echo_y, "23,45");
    EXPECT_EQ(comma.echo_z, "1524,12");

    // With a point as separator the offsets have to be typed with points, while commas in the
    // source are still read.
    const ShiftResult point
        = shift_positions("Object.absolutePosition 1083,89/23,45/1524,12", {"10", "0.5", "-24.12"}, '.');
    EXPECT_FALSE(point.failure);
    EXPECT_EQ(point.text, "Object.absolutePosition 1093.89/23.95/1500\r\n");
    EXPECT_EQ(point.echo_x, "1083.89");
}

// An empty source has no lines, so not even a CR LF is written and the optional fields stay unset.
TEST(Shift, EmptySourceLeavesWorkingTextAlone)
{
    const ShiftResult r = shift_positions("", typed, ',');
    EXPECT_EQ(r.text, "");
    EXPECT_FALSE(r.working_text);
    EXPECT_FALSE(r.echo_x);
    EXPECT_FALSE(r.failure);
}

// Only the pair CR LF ends a line; a lone CR or LF stays inside its line. A last line without an
// ending gains one, while a source that is already ended gets no extra empty line.
TEST(Shift, CopiesEveryLineWithCrLf)
{
    struct Case {
        std::string source, text;
    };
    const Case cases[] = {
        {"Memo1\r\n", "Memo1\r\n"},
        {"A\r\nB", "A\r\nB\r\n"},
        {"A\r\n\r\n", "A\r\n\r\n"},
        {"\r\n", "\r\n"},
        {"lone\rCR and\nLF\r\n", "lone\rCR and\nLF\r\n"},
    };
    for (const Case& c : cases) {
        // These offsets are not numbers, yet nothing fails: they matter only once a line has
        // coordinates to shift.
        const ShiftResult r = shift_positions(c.source, {"Edit1", "Edit2", "Edit3"}, ',');
        EXPECT_EQ(r.text, c.text);
        EXPECT_FALSE(r.failure);
    }
}

TEST(Shift, KeepsLongLinesWhole)
{
    const std::string long_line(5000, 'x');
    // The third coordinate is 5001 characters long, but its leading zeros add nothing, so it is
    // written back as 3.
    const std::string position = "Object.absolutePosition 1/2/" + std::string(5000, '0') + "3";
    const ShiftResult r = shift_positions(long_line + "\r\n" + position, zero, ',');
    ASSERT_FALSE(r.failure) << r.failure->message;
    EXPECT_EQ(r.text, long_line + "\r\nObject.absolutePosition 1/2/3\r\n");
}

// Each line replaces the working text, so the last one decides: a position line leaves its
// coordinates, another line its full text.
TEST(Shift, WorkingTextIsTheLastLines)
{
    EXPECT_EQ(shift_positions("Object.absolutePosition 1.5/2/3\r\nEnd", zero, ',').working_text, "End");
    EXPECT_EQ(shift_positions("End\r\nObject.absolutePosition 1.5/2/3", zero, ',').working_text, "1,5/2/3");
}

// The first line shifts from 1/1/1 to 2/2/2, the second stops at oops, and the two after it are
// copied as they are, with a CR LF added to the last.
TEST(Shift, FailureStopsTheRewriteAndKeepsTheCopy)
{
    const std::string source = "Object.absolutePosition 1/1/1\r\n"
                               "Object.absolutePosition 2.5/oops/2\r\n"
                               "Object.absolutePosition 3/3/3\r\n"
                               "tail";
    const ShiftResult r = shift_positions(source, {"1", "1", "1"}, ',');
    ASSERT_TRUE(r.failure);
    // Lines are counted from zero, so 1 is the second line.
    EXPECT_EQ(r.failure->line, 1U);
    EXPECT_EQ(r.failure->message, "'oops' is not a valid floating point value");
    EXPECT_EQ(r.text,
        "Object.absolutePosition 2/2/2\r\n"
        "Object.absolutePosition 2.5/oops/2\r\n"
        "Object.absolutePosition 3/3/3\r\n"
        "tail\r\n");
    EXPECT_EQ(r.working_text, "2,5/oops/2");
    // The failing line's first coordinate was read; the others are the previous line's.
    EXPECT_EQ(r.echo_x, "2,5");
    EXPECT_EQ(r.echo_y, "1");
    EXPECT_EQ(r.echo_z, "1");
    EXPECT_EQ(r.counts.shifted_lines, 1U);
}

TEST(Shift, SecondRunGivesTheSameResult)
{
    const std::string source = "Object.absolutePosition -1083.891/23.4567/1.5\r\n"
                               "Object.absolutePosition 5/6/7\r\n";
    const ShiftResult first = shift_positions(source, typed, ',');
    const ShiftResult second = shift_positions(source, typed, ',');
    EXPECT_EQ(first.text, second.text);
    EXPECT_EQ(first.text,
        "Object.absolutePosition -1073.891/23.9567/-22.62\r\n"
        "Object.absolutePosition 15/6.5/-17.12\r\n");
}

} // namespace
} // namespace kelvadrin
