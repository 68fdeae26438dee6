#include "StartPlan.h"

#include "messages.h"

#include <utility>

namespace kelvadrin::form {

std::optional<ShiftPlan> read_start_plan(FormView& view)
{
    // The fields in order; false once one holds such a character.
    const auto read = [&view](auto& texts, const auto& fields) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Field field = fields[i];
            ControlText text = view.field_text(field);
            if (const auto& bad = text.unmappable) {
                view.focus_field(field);
                view.show_error({unmappable_message(row_of(field).caption, bad->character)});
                return false;
            }
            texts[i] = std::move(text.bytes);
        }
        return true;
    };
    OffsetTexts offsets;
    std::optional<CornerTexts> corners;
    if (!read(offsets, offset_fields) || (view.area_ticked() && !read(corners.emplace(), corner_fields)))
        return std::nullopt;
    return ShiftPlan(
        std::move(offsets), std::move(corners), view.whole_map_ticked(), view.decimal_separator());
}

} // namespace kelvadrin::form
