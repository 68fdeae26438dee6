// The edit in pieces gives what one piece gives: the text (after a failure
// too), the counts, the positions left, the echoes and the working text.
#include "script_edit.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace kelvadrin {
namespace {

// Uses before and after their declarations, and lines of every kind the
// whole map moves.
const std::string variables = "ObjectTemplate.position v_hum\r\n"
                              "Object.create Spawner\r\n"
                              "  object.absolutePosition V_SPAWN\r\n"
                              "var v_spawn = 12.5/0/-3\r\n"
                              "CombatArea.addAreaPoint 0/0\r\n"
                              "CombatArea.addAreaPoint v_edge\r\n"
                              "const v_edge = 6/7,5\r\n"
                              "var v_hum = 1/1/1\r\n"
                              "var v_other = v_spawn\r\n"
                              "Object.absolutePosition v_other\r\n"
                              "Object.absolutePosition v_missing\r\n"
                              "Object.absolutePosition 4/5/6";

// The result made in one piece is the reference, so the test states no expected output of its own
// and checks only that cutting changes nothing. Each script runs under each plan at four piece
// sizes.
TEST(ScriptEdit, PiecesGiveWhatOnePieceGives)
{
    // Beyond the plain script, one fails near its end with a good line after it, one uses v_bad
    // before its faulty declaration, and one has a coordinate too large for a double just before a
    // last line without a break.
    const std::string scripts[] = {
        variables,
        variables + "\r\nObject.absolutePosition 1/x/3\r\nObject.absolutePosition 5/5/5",
        "Object.absolutePosition v_bad\r\nObject.absolutePosition 1/2/3\r\nvar v_bad = 1/x/3\r\n" + variables,
        "Object.absolutePosition 9/9/9\r\n" + variables + "\r\nObject.absolutePosition 1E400/0/0\r\nrem",
    };
    const ShiftPlan plans[] = {
        ShiftPlan(OffsetTexts{"10", "0,5", "-24,12"}, std::nullopt, true, ','),
        ShiftPlan(OffsetTexts{"1", "1", "1"}, CornerTexts{"0", "0", "5", "7,5"}, true, ','),
    };
    for (const std::string& script : scripts) {
        for (const ShiftPlan& plan : plans) {
            // No script reaches the largest std::size_t, so the result holds one piece, and
            // pieces.front() below is the whole text.
            const EditedScript whole
                = edit_script(script, plan, LineBreaks::crlf_only, std::numeric_limits<std::size_t>::max());
            // A size of 1 is shorter than any line here, while 100 bytes reach over several, so a
            // use and its declaration come to stand together or apart.
            for (const std::size_t piece_size : {1U, 7U, 40U, 100U}) {
                SCOPED_TRACE(piece_size);
                const EditedScript cut = edit_script(script, plan, LineBreaks::crlf_only, piece_size);
                std::string joined;
                for (const std::string& piece : cut.pieces)
                    joined += piece;
                EXPECT_EQ(joined, whole.pieces.front());
                EXPECT_EQ(cut.counts, whole.counts);
                EXPECT_EQ(cut.left_positions, whole.left_positions);
                // Both failures are dereferenced below, so a mismatch has to end the test here
                // instead of reading an empty optional.
                ASSERT_EQ(cut.failure.has_value(), whole.failure.has_value());
                if (whole.failure) {
                    // The line number must count from the start of the script, not from the start
                    // of the piece that failed.
                    EXPECT_EQ(cut.failure->line, whole.failure->line);
                    EXPECT_EQ(cut.failure->message, whole.failure->message);
                }
                EXPECT_EQ(cut.echoes, whole.echoes);
                EXPECT_EQ(cut.working_text, whole.working_text);
                EXPECT_EQ(cut.lines, whole.lines);
            }
        }
    }
}

} // namespace
} // namespace kelvadrin
