// The shift: offsets added to each axis of the lines it moves.
#pragma once

#include "number_read.h"
#include "plan_input.h"
#include "transform.h"

#include <array>
#include <string>

namespace kelvadrin {

// Each coordinate gets the offset of its axis, added in extended precision
// to the coordinate as a double (the offset as read, unrounded) and rounded
// to a double again. The axes a line holds are taken in order, each needing
// its offset: one that is not a number fails the line ("'Edit1' is not a
// valid floating point value", the offset named), and so does a sum too
// large for a double ("Floating point overflow"). Positions, area points and
// sounds move; rotations do not.
class Offsets final : public Transform {
public:
    Offsets(OffsetTexts texts, char separator);

    [[nodiscard]] const OffsetTexts& texts() const noexcept { return texts_; }

    [[nodiscard]] bool moves(LineKind kind) const noexcept override { return kind != LineKind::rotation; }
    [[nodiscard]] bool move(LineKind kind, Coordinates& coordinates, ShiftFailure& failure) const override;

private:
    // The offset of the axis is not a number; for axis 3 the sum is too large.
    [[gnu::noinline]] bool fail(std::size_t axis, ShiftFailure& failure) const;

    OffsetTexts texts_;
    std::array<NumberRead, 3> reads_;
};

} // namespace kelvadrin
