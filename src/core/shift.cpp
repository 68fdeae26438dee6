#include "shift.h"

#include "number_write.h"
#include "script_edit.h"

#include <utility>

namespace kelvadrin {
namespace {

std::optional<std::string> echo_text(const std::optional<double>& value, char separator)
{
    if (!value)
        return std::nullopt;
    return write_number(*value, separator);
}

} // namespace

ShiftResult shift_positions(std::string_view source, const ShiftPlan& plan)
{
    EditedScript edited = edit_script(source, plan, LineBreaks::crlf_only);
    ShiftResult result;
    std::size_t size = 0;
    for (const std::string& piece : edited.pieces)
        size += piece.size();
    if (edited.pieces.size() == 1) {
        result.text = std::move(edited.pieces.front());
    } else {
        result.text.reserve(size);
        for (std::string& piece : edited.pieces) {
            result.text += piece;
            piece = {}; // one copy of the text at a time, as far as may be
        }
    }
    result.working_text = std::move(edited.working_text);
    result.echo_x = echo_text(edited.echoes[0], plan.separator());
    result.echo_y = echo_text(edited.echoes[1], plan.separator());
    result.echo_z = echo_text(edited.echoes[2], plan.separator());
    result.counts = edited.counts;
    result.variable_uses = std::move(edited.variable_uses);
    result.left_positions = std::move(edited.left_positions);
    result.lines = edited.lines;
    result.failure = std::move(edited.failure);
    return result;
}

ShiftResult shift_positions(std::string_view source, OffsetTexts offsets, char separator)
{
    return shift_positions(source, ShiftPlan(std::move(offsets), std::nullopt, false, separator));
}

} // namespace kelvadrin
