// The one writer: coordinates written anew where an edit says, every other
// byte kept, every line followed by CR LF or by its own break.
#include "script_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvadrin {
namespace {

// An edit of the coordinates that follow `prefix` in `text`, to the end of its line.
Edit edit_after(std::string_view text, std::string_view prefix, std::array<double, 3> values,
    std::uint8_t axes, std::uint8_t rewritten)
{
    // The prefix must occur in the text, since a failed find is not caught. Its first occurrence
    // counts, with letter case. In the first row "Position  " stands at 18 and is 10 long, so the
    // edit begins at 28.
    const std::size_t begin = text.find(prefix) + prefix.size();
    // Stopping at either break character keeps the break out of the edit, and a last line without
    // one ends with the text.
    const std::size_t end = text.find_first_of("\r\n", begin);
    // The end is exclusive but takes in spaces after the last coordinate, which is why the first
    // row's trailing blanks are gone from its written line.
    return {begin, end == std::string_view::npos ? text.size() : end, {values, axes, rewritten}};
}

constexpr std::uint8_t all = Coordinates::all;
// As axes this describes an area point's two coordinates; as the rewritten set of a three-part
// position it leaves the height alone.
constexpr std::uint8_t xz = Coordinates::x | Coordinates::z;

TEST(ScriptWriter, WritesWhatTheEditsRewrite)
{
    struct Row {
        const char* name;
        std::string text;
        std::string prefix;
        std::array<double, 3> values;
        // The axes are the coordinates the line has, and rewritten the ones put down anew. With
        // all and xz, "1/ 2.500 /3" becomes "4/ 2.500 /5": the middle value 0 is ignored and the
        // blanks around the height survive.
        std::uint8_t axes, rewritten;
        LineBreaks breaks;
        std::string written;
        // Rows that leave this out expect CR LF after each line, even after a last line that had
        // no break.
        BreaksWritten breaks_written = BreaksWritten::made_crlf;
    };
    // Under crlf_only a lone CR or LF is part of a line's content and is copied; under any it ends
    // the line and becomes CR LF unless breaks are kept.
    const Row rows[] = {
        {"every coordinate", "A\r\nObject.absolutePosition  1 / 2/3  \r\nB", "Position  ", {1.5, 2, -0.25},
            all, all, LineBreaks::crlf_only, "A\r\nObject.absolutePosition  1.5/2/-0.25\r\nB\r\n"},
        {"x and z, the height kept as it stands", "Object.absolutePosition 1/ 2.500 /3", "Position ",
            {4, 0, 5}, all, xz, LineBreaks::crlf_only, "Object.absolutePosition 4/ 2.500 /5\r\n"},
        {"only the first", "Object.rotation 10/0,0/0", "rotation ", {-170, 0, 0}, all, Coordinates::x,
            LineBreaks::crlf_only, "Object.rotation -170/0,0/0\r\n"},
        {"an area point's two", "CombatArea.addAreaPoint 1/2\n", "Point ", {11, 0, -22.12}, xz, xz,
            LineBreaks::any, "CombatArea.addAreaPoint 11/-22.12\r\n"},
        {"lone breaks around it made CR LF", "a\rb\nObject.absolutePosition 1/2/3\nc\r", "Position ",
            {1, 2, 3}, all, all, LineBreaks::any, "a\r\nb\r\nObject.absolutePosition 1/2/3\r\nc\r\n"},
        {"a box keeps its lone breaks", "a\rb\nObject.absolutePosition 1/2/3", "Position ", {1, 2, 3}, all,
            all, LineBreaks::crlf_only, "a\rb\nObject.absolutePosition 1/2/3\r\n"},
        {"kept: an LF line stays LF", "a\nObject.absolutePosition 1/2/3\nc\n", "Position ", {4, 2, 3}, all,
            all, LineBreaks::any, "a\nObject.absolutePosition 4/2/3\nc\n", BreaksWritten::kept},
        {"kept: a lone CR, a CR LF and no break at the end", "a\rObject.absolutePosition 1/2/3\r\nc",
            "Position ", {4, 2, 3}, all, all, LineBreaks::any, "a\rObject.absolutePosition 4/2/3\r\nc",
            BreaksWritten::kept},
        {"kept: the last line edited, no break added", "Object.absolutePosition 1/2/3", "Position ",
            {4, 2, 3}, all, all, LineBreaks::any, "Object.absolutePosition 4/2/3", BreaksWritten::kept},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Edit edit = edit_after(row.text, row.prefix, row.values, row.axes, row.rewritten);
        std::string out;
        write_edits(out, row.text, std::span<const Edit>(&edit, 1), row.breaks, row.breaks_written);
        EXPECT_EQ(out, row.written);
    }
}

TEST(ScriptWriter, NothingToEditCopiesTheLines)
{
    // An empty text has no line and so gains no break, and a text ending in a break gains no empty
    // line after it. The CR of "A\r" is content under crlf_only, hence "A\r\r\n", but a break
    // under any.
    const struct {
        std::string text;
        LineBreaks breaks;
        std::string written;
    } rows[] = {
        {"", LineBreaks::any, ""},
        {"A", LineBreaks::crlf_only, "A\r\n"},
        {"A\r\n", LineBreaks::crlf_only, "A\r\n"},
        {"A\r", LineBreaks::crlf_only, "A\r\r\n"},
        {"A\r", LineBreaks::any, "A\r\n"},
        {"A\n\n", LineBreaks::any, "A\r\n\r\n"},
    };
    for (const auto& row : rows) {
        std::string out;
        write_edits(out, row.text, {}, row.breaks);
        EXPECT_EQ(out, row.written) << testing::PrintToString(row.text);
        std::string kept;
        // With breaks kept and no edits, the output must equal the input under either way of
        // finding lines.
        write_edits(kept, row.text, {}, row.breaks, BreaksWritten::kept);
        EXPECT_EQ(kept, row.text) << testing::PrintToString(row.text);
    }
}

// The new text is put together in a buffer far smaller than a part of a
// script: runs, lines and numbers on either side of where it fills, a line
// longer than it, and lone breaks made CR LF across it.
TEST(ScriptWriter, TextsLongerThanItsBufferAreWrittenWhole)
{
    for (const LineBreaks breaks : {LineBreaks::crlf_only, LineBreaks::any}) {
        SCOPED_TRACE(breaks == LineBreaks::any ? "any" : "crlf_only");
        std::string text;
        std::string written;
        std::vector<Edit> edits;
        for (int i = 0; i < 3000; ++i) {
            // The three breaks take turns. A lone CR is followed by an edited line or by the next
            // round's text, which starts with x or CR LF, so it never merges with an LF into one
            // break.
            const std::string_view lone = i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\r\n";
            const std::string_view brk = breaks == LineBreaks::any ? lone : "\r\n";
            // Lengths from 0 to 66 shift where the lines fall against the buffer's end, and round
            // 1500 supplies the one very long line.
            const std::string filler(i == 1500 ? 20000 : static_cast<std::size_t>(i % 7 * 11), 'x');
            text += filler;
            text += brk;
            written += filler + "\r\n";
            // Under crlf_only these LFs would be content and not empty lines, so they are added
            // for any alone.
            if (i == 2000 && breaks == LineBreaks::any) {
                // Empty lines, each of them twice as long once written.
                text += std::string(5000, '\n');
                for (int line = 0; line < 5000; ++line)
                    written += "\r\n";
            }
            const std::string prefix = "Object.absolutePosition ";
            text += prefix;
            // Offsets count from the start of the whole text, and as the text only grows, the
            // edits come out in ascending order without overlap.
            const std::size_t begin = text.size();
            text += "1/2/3";
            // Round 3 gives 3.5, -3 and 7, written as "3.5/-3/7". In round 0 the product is
            // negative zero, which has to be written as "0".
            edits.push_back({begin, text.size(), {{i + 0.5, -1.0 * i, 7}, all, all}});
            text += brk;
            written
                += prefix + std::to_string(i) + ".5/" + (i == 0 ? "0" : "-" + std::to_string(i)) + "/7\r\n";
        }
        // Text already in the output must survive, so the writer has to append and not assign.
        std::string out = "kept";
        write_edits(out, text, edits, breaks);
        EXPECT_EQ(out, "kept" + written);
    }
}

} // namespace
} // namespace kelvadrin
