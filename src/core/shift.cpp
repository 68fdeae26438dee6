/*
 * Runs an edit plan over a whole script and gathers the outcome into one result. The overload
 * taking a plan does the work: it calls edit_script, moves the text and lists out of what comes
 * back, and turns the last coordinates read into text. The overload taking offsets builds a plan
 * from them and goes through the first.
 */
#include "shift.h"

#include "number_write.h"
#include "script_edit.h"

#include <limits>
#include <utility>

namespace kelvadrin {
namespace {

std::optional<std::string> echo_text(const std::optional<double>& value, char separator)
{
    // A coordinate that was never read stays absent rather than showing as a number.
    if (!value)
        return std::nullopt;
    return write_number(*value, separator);
}

} // namespace

ShiftResult shift_positions(std::string_view source, const ShiftPlan& plan)
{
    // In one piece, so that the text is written where the box takes it
    // from: pieces joined afterwards would hold it twice for a while.
    EditedScript edited
        = edit_script(source, plan, LineBreaks::crlf_only, std::numeric_limits<std::size_t>::max());
    ShiftResult result;
    // Without pieces there is no front() to take, so the text stays empty.
    if (!edited.pieces.empty())
        result.text = std::move(edited.pieces.front());
    result.working_text = std::move(edited.working_text);
    result.echo_x = echo_text(edited.echoes[0], plan.separator());
    result.echo_y = echo_text(edited.echoes[1], plan.separator());
    result.echo_z = echo_text(edited.echoes[2], plan.separator());
    result.counts = edited.counts;
    result.variable_uses = std::move(edited.variable_uses);
    result.left_positions = std::move(edited.left_positions);
    result.left_headings = std::move(edited.left_headings);
    result.lines = edited.lines;
    result.failure = std::move(edited.failure);
    return result;
}

ShiftResult shift_positions(std::string_view source, OffsetTexts offsets, char separator)
{
    return shift_positions(source, ShiftPlan(std::move(offsets), std::nullopt, false, separator));
}

} // namespace kelvadrin
