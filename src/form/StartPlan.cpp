#include "StartPlan.h"

#include "messages.h"

#include <utility>

namespace kelvadrin::form {
namespace {

constexpr Field offset_fields[] = {Field::offset_x, Field::offset_y, Field::offset_z};
constexpr Field corner_fields[] = {Field::corner_x1, Field::corner_z1, Field::corner_x2, Field::corner_z2};

} // namespace

std::optional<ShiftPlan> read_start_plan(FormView& view)
{
    // The fields in order; false once one holds such a character.
    const auto read = [&view](auto& texts, const auto& fields) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Field field = fields[i];
            ControlText text = view.field_text(field);
            if (const auto& bad = text.unmappable) {
                view.focus_field(field);
                view.show_error({unmappable_message(view.field_caption(field), bad->character)});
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

Field field_of(PlanInput input) noexcept
{
    switch (input) {
    case PlanInput::offset_x:
        return Field::offset_x;
    case PlanInput::offset_y:
        return Field::offset_y;
    case PlanInput::offset_z:
        return Field::offset_z;
    case PlanInput::corner_x1:
        return Field::corner_x1;
    case PlanInput::corner_z1:
        return Field::corner_z1;
    case PlanInput::corner_x2:
        return Field::corner_x2;
    case PlanInput::corner_z2:
        break;
    }
    return Field::corner_z2;
}

} // namespace kelvadrin::form
