/*
 * Builds the list of transforms a plan applies and answers which kinds of line it moves. The
 * constructors settle the area first, since a turn may take its pivot from it, then fill
 * transforms_ and index it by kind. The area and whole-map rules live in moves alone, on which
 * kinds builds; the index by kind asks only the transforms.
 */
#include "plan.h"

#include <algorithm>
#include <utility>

namespace kelvadrin {

namespace {

// The turn goes in before the offsets, and the four-text constructor relies on finding it at the
// front. A turn uses the area only when it has no pivot of its own; with neither, it gets empty
// pivot texts.
std::vector<std::shared_ptr<const Transform>> make_transforms(std::optional<OffsetTexts> offsets,
    const std::optional<Area>& area, std::optional<TurnTexts> turn, char separator)
{
    std::vector<std::shared_ptr<const Transform>> transforms;
    if (turn) {
        if (turn->pivot || !area)
            transforms.push_back(std::make_shared<const Turn>(
                std::move(turn->angle), std::move(turn->pivot).value_or(PivotTexts{}), separator));
        else
            transforms.push_back(std::make_shared<const Turn>(std::move(turn->angle), *area, separator));
    }
    if (offsets)
        transforms.push_back(std::make_shared<const Offsets>(std::move(*offsets), separator));
    return transforms;
}

std::optional<Area> area_of(std::optional<CornerTexts> corners, char separator)
{
    return corners ? std::optional<Area>(Area(std::move(*corners), separator)) : std::nullopt;
}

} // namespace

ShiftPlan::ShiftPlan(std::vector<std::shared_ptr<const Transform>> transforms, std::optional<Area> area,
    bool whole_map, char separator)
    : transforms_(std::move(transforms))
    , area_(std::move(area))
    , whole_map_(whole_map)
    , separator_(separator)
{
    sort_by_kind();
}

// The lists hold plain pointers into what transforms_ owns, so this must run again whenever
// transforms_ changes.
void ShiftPlan::sort_by_kind()
{
    for (std::size_t kind = 0; kind < line_kind_count; ++kind) {
        by_kind_[kind].clear();
        for (const std::shared_ptr<const Transform>& each : transforms_) {
            if (each->moves(static_cast<LineKind>(kind)))
                by_kind_[kind].push_back(each.get());
        }
    }
}

ShiftPlan::ShiftPlan(OffsetTexts offsets, std::optional<CornerTexts> corners, bool whole_map, char separator)
    : ShiftPlan({std::make_shared<const Offsets>(std::move(offsets), separator)},
        area_of(std::move(corners), separator), whole_map, separator)
{
}

ShiftPlan::ShiftPlan(std::optional<OffsetTexts> offsets, std::optional<CornerTexts> corners,
    std::optional<TurnTexts> turn, bool whole_map, char separator)
    : ShiftPlan({}, area_of(std::move(corners), separator), whole_map, separator)
{
    // The delegated constructor sorted an empty list, as the transforms need area_ in place first;
    // hence the second sort below.
    const bool turns = turn.has_value();
    transforms_ = make_transforms(std::move(offsets), area_, std::move(turn), separator);
    if (turns)
        turn_ = static_cast<const Turn*>(transforms_.front().get());
    sort_by_kind();
}

bool ShiftPlan::moves(LineKind kind) const noexcept
{
    if (kind == LineKind::declaration || kind == LineKind::object_start)
        return false;
    // With both an area and the whole map, area points stay put while sounds may move; with
    // neither, both stay.
    if (kind == LineKind::area_point && (!whole_map_ || area_))
        return false;
    if (kind == LineKind::sound_position && !whole_map_ && !area_)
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
    // An object's start is wanted only along with rotations, though moves is false for it: a plan
    // of offsets alone includes neither.
    return moves(LineKind::rotation) ? kinds.with(LineKind::object_start) : kinds;
}

} // namespace kelvadrin
