// Everything one edit of a script is asked to do, its numbers read once:
// the transforms, an area that limits them, and whether the whole map's own
// lines move too.
#pragma once

#include "area.h"
#include "commands.h"
#include "offsets.h"
#include "plan_input.h"
#include "transform.h"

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

// With an area, only the lines whose x and z lie within it move; with
// whole_map the combat area's points and the ambient sounds move with the
// objects. The numbers are read with `separator` as the decimal point. It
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

    [[nodiscard]] char separator() const noexcept { return separator_; }
    [[nodiscard]] bool whole_map() const noexcept { return whole_map_; }
    [[nodiscard]] const std::optional<Area>& area() const noexcept { return area_; }
    [[nodiscard]] const std::vector<std::shared_ptr<const Transform>>& transforms() const noexcept
    {
        return transforms_;
    }

    // Whether lines of the kind move (a declaration as the kind that uses it).
    [[nodiscard]] bool moves(LineKind kind) const noexcept;
    // The transforms that move lines of the kind, in order.
    [[nodiscard]] std::span<const Transform* const> transforms_of(LineKind kind) const noexcept
    {
        return by_kind_[static_cast<std::size_t>(kind)];
    }
    // What an index must hold for the plan: the lines it moves, and the
    // declarations of the positions held in variables.
    [[nodiscard]] LineKinds kinds() const noexcept;

private:
    std::vector<std::shared_ptr<const Transform>> transforms_;
    std::array<std::vector<const Transform*>, line_kind_count> by_kind_;
    std::optional<Area> area_;
    bool whole_map_;
    char separator_;
};

} // namespace kelvadrin
