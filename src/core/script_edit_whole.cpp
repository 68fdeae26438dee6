/*
 * Edits a script through one index of all of it, so that a line can be decided by lines anywhere
 * else in the text. The index lives only until the plan has been applied; the edits it leaves are
 * then shared, read-only, by the threads that write. Each thread fills its own slot of the result,
 * so the pieces come out in text order without a lock.
 */
#include "Parallel.h"
#include "apply.h"
#include "script_edit.h"
#include "script_index.h"
#include "script_writer.h"

#include <algorithm>
#include <utility>

namespace kelvadrin {
namespace {

// The text written in pieces of about `piece_size` bytes on every processor,
// each with the edits that lie within it.
std::vector<std::string> write_pieces(std::string_view text, const std::vector<Edit>& edits,
    LineBreaks breaks, LineBreaks write_breaks, std::size_t piece_size, BreaksWritten written)
{
    const std::vector<std::string_view> cut = cut_after_line_breaks(text, piece_size, breaks);
    std::vector<std::string> pieces(cut.size());
    run_shared_throwing(cut.size(), [&](std::size_t i) {
        const auto begin = static_cast<std::size_t>(cut[i].data() - text.data());
        // Both searches need the edits sorted by where they begin. An edit goes to the piece it
        // begins in: a piece of 50 bytes from offset 100 takes those beginning at 100 to 149, and
        // one at 150 falls to the next.
        const auto first = std::lower_bound(edits.begin(), edits.end(), begin,
            [](const Edit& edit, std::size_t at) { return edit.begin < at; });
        const auto last = std::lower_bound(first, edits.end(), begin + cut[i].size(),
            [](const Edit& edit, std::size_t at) { return edit.begin < at; });
        std::vector<Edit> within(first, last);
        // Copied, then counted from the piece's start, because write_edits is given the piece
        // alone while other threads still read the shared list.
        for (Edit& edit : within) {
            edit.begin -= begin;
            edit.end -= begin;
        }
        // Room for the turned numbers, which are mostly longer.
        pieces[i].reserve(cut[i].size() + cut[i].size() / 4 + 64);
        write_edits(pieces[i], cut[i], within, write_breaks, written);
    });
    return pieces;
}

} // namespace

EditedScript edit_whole(std::string_view text, const ShiftPlan& plan, LineBreaks breaks,
    std::size_t piece_size, const PieceDone& done, BreaksWritten written)
{
    EditedScript edited;
    if (text.empty())
        return edited;
    AppliedPlan applied;
    LineBreaks write_breaks = LineBreaks::crlf_only;
    {
        // Given back before the text is written, which needs only the edits.
        const ScriptIndex index(text, plan.kinds(), breaks);
        applied = apply(index, plan);
        edited.variable_uses = index.variable_uses();
        if (!applied.failure)
            edited.left_positions = index.names().undeclared(index.variable_uses(), index.declared());
        if (index.lone_breaks())
            write_breaks = breaks;
    }
    if (!applied.failure || !done)
        edited.pieces = write_pieces(text, applied.edits, breaks, write_breaks, piece_size, written);
    // Nothing may read the text after this call, which comes after a failure too.
    if (done)
        done(text);
    edited.counts = applied.counts;
    add_left_positions(edited.left_positions, std::move(applied.left_positions));
    edited.left_headings = std::move(applied.left_headings);
    edited.failure = std::move(applied.failure);
    edited.echoes = applied.echoes;
    edited.working_text = std::move(applied.working_text);
    edited.lines = applied.lines;
    return edited;
}

} // namespace kelvadrin
