#include "plan.h"

#include <algorithm>
#include <utility>

namespace kelvadrin {

ShiftPlan::ShiftPlan(std::vector<std::shared_ptr<const Transform>> transforms, std::optional<Area> area,
    bool whole_map, char separator)
    : transforms_(std::move(transforms))
    , area_(std::move(area))
    , whole_map_(whole_map)
    , separator_(separator)
{
    for (std::size_t kind = 0; kind < line_kind_count; ++kind) {
        for (const std::shared_ptr<const Transform>& transform : transforms_) {
            if (transform->moves(static_cast<LineKind>(kind)))
                by_kind_[kind].push_back(transform.get());
        }
    }
}

ShiftPlan::ShiftPlan(OffsetTexts offsets, std::optional<CornerTexts> corners, bool whole_map, char separator)
    : ShiftPlan({std::make_shared<const Offsets>(std::move(offsets), separator)},
        corners ? std::optional<Area>(Area(std::move(*corners), separator)) : std::nullopt, whole_map,
        separator)
{
}

bool ShiftPlan::moves(LineKind kind) const noexcept
{
    if (kind == LineKind::declaration || kind == LineKind::object_start)
        return false;
    if (!whole_map_ && (kind == LineKind::area_point || kind == LineKind::sound_position))
        return false;
    return std::any_of(transforms_.begin(), transforms_.end(),
        [kind](const std::shared_ptr<const Transform>& transform) { return transform->moves(kind); });
}

LineKinds ShiftPlan::kinds() const noexcept
{
    LineKinds kinds{LineKind::declaration};
    for (const LineKind kind :
        {LineKind::position, LineKind::rotation, LineKind::area_point, LineKind::sound_position}) {
        if (moves(kind))
            kinds = kinds.with(kind);
    }
    return kinds;
}

} // namespace kelvadrin
