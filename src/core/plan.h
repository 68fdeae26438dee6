// Everything one edit of a script is asked to do, its numbers read once:
// the transforms, an area that limits them, and whether the whole map's own
// lines move too.
#pragma once

#include "area.h"
#include "commands.h"
#include "offsets.h"
#include "plan_input.h"
#include "transform.h"
#include "turn.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvadrin {

// Why a line, or a number the user gave, stopped an edit.
struct ShiftFailure {
    std::size_t line = 0; // zero-based index of the line that failed
    std::string message;
    // When the fault lies in a number the user gave rather than in the line.
    std::optional<PlanInput> given;
};

// With an area, only the lines whose x and z lie within it move, the
// ambient sounds' among them; with whole_map, which moves the whole map, the
// combat area's points and every sound move with the objects. The combat
// area's points never move with an area, which would dent the outline. A
// plan that turns rotations turns an object's heading when the object turns
// (ObjectTurns). The numbers are read with `separator` as the decimal point. It
// keeps the texts (for the messages) and never changes once made, so one
// plan may serve many edits on many threads at once. A text that is not a
// number fails no sooner than the first line that needs it, as it would if
// it were read there.
class ShiftPlan {
public:
    // The transforms apply in their order.
    ShiftPlan(std::vector<std::shared_ptr<const Transform>> transforms, std::optional<Area> area,
        bool whole_map, char separator);
    // The shift by the offsets.
    ShiftPlan(OffsetTexts offsets, std::optional<CornerTexts> corners, bool whole_map, char separator);
    // The turn, if any, then the shift by the offsets, if any. A turn
    // without a pivot turns about the area's centre; without an area too,
    // about a pivot of empty texts, which fails as a number that is not one.
    ShiftPlan(std::optional<OffsetTexts> offsets, std::optional<CornerTexts> corners,
        std::optional<TurnTexts> turn, bool whole_map, char separator);

    [[nodiscard]] char separator() const noexcept { return separator_; }
    [[nodiscard]] bool whole_map() const noexcept { return whole_map_; }
    [[nodiscard]] const std::optional<Area>& area() const noexcept { return area_; }
    [[nodiscard]] const std::vector<std::shared_ptr<const Transform>>& transforms() const noexcept
    {
        return transforms_;
    }

    // Whether lines of the kind move (a declaration as the kind that uses it).
    [[nodiscard]] bool moves(LineKind kind) const noexcept;
    // The turn, if the plan has one.
    [[nodiscard]] const Turn* turn() const noexcept { return turn_; }
    // The transforms that move lines of the kind, in order.
    [[nodiscard]] std::span<const Transform* const> transforms_of(LineKind kind) const noexcept
    {
        return by_kind_[static_cast<std::size_t>(kind)];
    }
    // What an index must hold for the plan: the lines it moves, the
    // declarations of the positions held in variables, and for a turn of
    // rotations the object starts.
    [[nodiscard]] LineKinds kinds() const noexcept;

private:
    void sort_by_kind();

    std::vector<std::shared_ptr<const Transform>> transforms_;
    const Turn* turn_ = nullptr;
    std::array<std::vector<const Transform*>, line_kind_count> by_kind_;
    std::optional<Area> area_;
    bool whole_map_;
    char separator_;
};

// Applies the plan's transforms of the kind in order, as an edit applies them
// to a line that moves: for what is not a line, such as the map's preview of
// a turn. False, with the failure set, when one cannot. Within an
// ExtendedPrecision.
[[nodiscard]] inline bool transform(
    const ShiftPlan& plan, LineKind kind, Coordinates& coordinates, ShiftFailure& failure)
{
    for (const Transform* each : plan.transforms_of(kind)) {
        if (!each->move(kind, coordinates, failure))
            return false;
    }
    return true;
}

} // namespace kelvadrin
