#include "apply.h"
#include "script_edit.h"
#include "script_index.h"
#include "script_writer.h"

#include <utility>

namespace kelvadrin {

EditedScript edit_whole(
    std::string_view text, const ShiftPlan& plan, LineBreaks breaks, const PieceDone& done)
{
    EditedScript edited;
    if (text.empty())
        return edited;
    const ScriptIndex index(text, plan.kinds(), breaks);
    AppliedPlan applied = apply(index, plan);
    if (!applied.failure || !done) {
        std::string& out = edited.pieces.emplace_back();
        out.reserve(text.size() + text.size() / 16 + 64);
        write_edits(out, text, applied.edits, index.lone_breaks() ? breaks : LineBreaks::crlf_only);
    }
    if (done)
        done(text);
    edited.counts = applied.counts;
    edited.variable_uses = index.variable_uses();
    edited.left_positions = std::move(applied.left_positions);
    if (!applied.failure)
        add_left_positions(
            edited.left_positions, index.names().undeclared(index.variable_uses(), index.declared()));
    edited.left_headings = std::move(applied.left_headings);
    edited.failure = std::move(applied.failure);
    edited.echoes = applied.echoes;
    edited.working_text = std::move(applied.working_text);
    edited.lines = applied.lines;
    return edited;
}

} // namespace kelvadrin
