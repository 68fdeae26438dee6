// A batch's edit of a script's bytes in pieces, their line breaks made CR LF
// on the way or kept, against the window's way: the whole text loaded, then
// shifted.
#include "CaseName.h"
#include "ScriptBatch.h"

#include "lines.h"
#include "script_writer.h"
#include "shift.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin {
namespace {

// Texts as a user would type them, for X, Y and Z; the plans below read them with a point as the
// separator.
const OffsetTexts offsets{"10", "0.5", "-24.12"};

// Ends without a line break, so that cases can append the ending they test. It mixes an indented
// line, a comma as decimal separator, an empty line and a variable that is declared nowhere in it.
const std::string crlf_script = "Object.create A\r\n"
                                "Object.absolutePosition 1/2/3\r\n"
                                "\r\n"
                                "  Object.absolutePosition -0.5/0,25/7\r\n"
                                "Object.absolutePosition 1083.89/23.45/1524.12\r\n"
                                "Object.absolutePosition v_spawn\r\n"
                                "Object.absolutePosition 0/0/0";

// Declarations before and after the lines that name them, so that some fall
// into other pieces, and positions held in variables that stay.
const std::string variables_script = "Object.absolutePosition v_late\r\n"
                                     "var v_early = 1/2/3\r\n"
                                     "Object.create A\r\n"
                                     "Object.absolutePosition V_EARLY\r\n"
                                     "  VAR v_late = 4.5/5/6\r\n"
                                     "CombatArea.addAreaPoint v_corner\r\n"
                                     "const v_corner = 7/8\r\n"
                                     "var v_name = v_early\r\n"
                                     "Object.absolutePosition v_name\r\n"
                                     "Object.absolutePosition v_nowhere";

// Takes its own copy of the text and eats it from the front. "A\r\nB" with "\n" gives "A\nB"; what
// follows the last break is appended as it is, so no break is added at the end.
std::string with_breaks(std::string text, std::string_view line_break)
{
    std::string result;
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
        result += text.substr(0, at) + std::string(line_break);
    return result + text;
}

// The line breaks of a text in order, as a file's lines end ("\r\n", "\r", "\n").
std::vector<std::string> breaks_of(std::string_view text)
{
    std::vector<std::string> breaks;
    // CR LF counts as one break, and the extra step of i skips its LF. "A\n\rB\n\r" has four
    // breaks, as LF followed by CR is no pair.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            breaks.emplace_back(text.substr(i++, 2));
        else if (text[i] == '\r' || text[i] == '\n')
            breaks.emplace_back(1, text[i]);
    }
    return breaks;
}

// The pieces are joined in their order with nothing between them, so each must carry its own line
// breaks.
std::string joined(const EditedScript& edited)
{
    std::string text;
    for (const std::string& piece : edited.pieces)
        text += piece;
    return text;
}

// GoogleTest finds PrintTo by the argument's type and prints the row's name, where it would
// otherwise dump the bytes.
struct PieceCase {
    const char* name;
    std::string bytes;
    friend void PrintTo(const PieceCase& row, std::ostream* out) { *out << row.name; }
};

class EditBytes : public ::testing::TestWithParam<PieceCase> { };

// Plain, and the whole map within an area.
const ShiftPlan plans[] = {
    ShiftPlan(offsets, std::nullopt, false, '.'),
    ShiftPlan(offsets, CornerTexts{"0", "0", "5", "7.5"}, true, '.'),
};

// The expected result comes from shifting the whole normalized text at once. Cutting must not
// show, whatever the piece size, the plan or the way breaks are written.
TEST_P(EditBytes, PiecesGiveTheWholeText)
{
    const std::string& bytes = GetParam().bytes;
    // The small sizes ask for cuts inside lines and even between a CR and its LF, while 1 << 20 is
    // larger than any script here and leaves it in one piece.
    for (const std::size_t piece_size : {1U, 2U, 3U, 7U, 16U, 64U, 1U << 20}) {
        for (const ShiftPlan& plan : plans) {
            SCOPED_TRACE(piece_size);
            SCOPED_TRACE(plan.whole_map() ? "whole map within" : "plain");
            const ShiftResult whole = shift_positions(normalize_line_breaks(bytes), plan);
            const EditedScript cut = edit_bytes(FileBytes(bytes), plan, BreaksWritten::made_crlf, piece_size);
            const EditedScript kept = edit_bytes(FileBytes(bytes), plan, BreaksWritten::kept, piece_size);
            // These two must be assertions that end the test, because the lines below dereference
            // the failures of cut and kept on the strength of them.
            ASSERT_EQ(cut.failure.has_value(), whole.failure.has_value());
            ASSERT_EQ(kept.failure.has_value(), whole.failure.has_value());
            if (whole.failure) {
                EXPECT_EQ(cut.failure->line, whole.failure->line);
                EXPECT_EQ(cut.failure->message, whole.failure->message);
                // A failure anywhere leaves no pieces at all, so a partly edited script cannot be
                // taken for a result.
                EXPECT_TRUE(cut.pieces.empty());
                EXPECT_EQ(kept.failure->line, whole.failure->line);
                EXPECT_TRUE(kept.pieces.empty());
                continue;
            }
            EXPECT_EQ(joined(cut), whole.text);
            EXPECT_EQ(cut.counts, whole.counts);
            EXPECT_EQ(cut.left_positions, whole.left_positions);
            EXPECT_EQ(cut.variable_uses.size(), whole.variable_uses.size());
            // The same lines, each with the break it had.
            std::string kept_as_crlf;
            // With no edits to apply, this only turns every break into CR LF, which makes the kept
            // text comparable with the whole one.
            write_edits(kept_as_crlf, joined(kept), {}, LineBreaks::any);
            EXPECT_EQ(kept_as_crlf, whole.text);
            // The conversion above hides which breaks were there, so their kinds and order are
            // compared separately with the input's.
            EXPECT_EQ(breaks_of(joined(kept)), breaks_of(bytes));
            EXPECT_EQ(kept.counts, whole.counts);
        }
    }
}

// The same scripts recur with each kind of break, with and without one at the end. The failing
// cases put a second fault in a later place, in a line or a variable, so the one reported must be
// the one the whole text gives. 1E400 lies beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(ScriptBatch, EditBytes,
    ::testing::Values(PieceCase{"crlf", crlf_script}, PieceCase{"crlf_at_the_end", crlf_script + "\r\n"},
        PieceCase{"empty_line_at_the_end", crlf_script + "\r\n\r\n"},
        PieceCase{"lf", with_breaks(crlf_script, "\n")},
        PieceCase{"lf_at_the_end", with_breaks(crlf_script, "\n") + "\n"},
        PieceCase{"lone_cr", with_breaks(crlf_script, "\r")},
        PieceCase{"lone_cr_at_the_end", with_breaks(crlf_script, "\r") + "\r"},
        PieceCase{"mixed", "A\nObject.absolutePosition 1/2/3\r\rB\r\n\nObject.absolutePosition 4/5/6\n\r"},
        PieceCase{"lf_cr", "A\n\rB\n\r"}, PieceCase{"only_line_breaks", "\r\n\n\r\r\n\r\n"},
        PieceCase{"one_long_line", std::string(100, 'x')}, PieceCase{"empty", ""},
        PieceCase{
            "fails_in_the_last_line", with_breaks(crlf_script, "\n") + "\nObject.absolutePosition 1/2/x"},
        PieceCase{"fails_twice",
            "Object.absolutePosition 1/y/3\r" + crlf_script + "\nObject.absolutePosition 1/2/x"},
        PieceCase{"overflow", crlf_script + "\nObject.absolutePosition 1E400/0/0\r" + crlf_script},
        PieceCase{"variables", variables_script},
        PieceCase{"variables_lf", with_breaks(variables_script, "\n")},
        PieceCase{"variable_fails_before_a_line",
            "Object.absolutePosition v_bad\nvar v_bad = 1/x/3\n" + variables_script
                + "\nObject.absolutePosition 1/2/y"},
        PieceCase{"line_fails_before_a_variable",
            "Object.absolutePosition 1/2/y\nvar v_bad = 1/x/3\nObject.absolutePosition v_bad"},
        PieceCase{"variable_fails_after_a_line",
            "var v_bad = 1/x/3\nObject.absolutePosition 1/2/y\n" + variables_script
                + "\nObject.absolutePosition v_bad"}),
    test::CaseName());

} // namespace
} // namespace kelvadrin
