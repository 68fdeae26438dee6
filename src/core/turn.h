// The turn: objects turned about a point of the ground plane, with their
// headings.
//
// The convention, as the game's scripts hold it: "Object.rotation H/P/R" gives
// the heading H, the pitch P and the roll R in degrees, the heading being the
// outermost turn. Seen from above, x to the right and z upward (as the map
// shows it), a larger heading turns an object clockwise: heading 0 points its
// own +z axis along +z (north), 90 along +x (east). Turning by A degrees about
// the pivot (px, pz):
//   x' = px + (x - px) cos A + (z - pz) sin A
//   z' = pz - (x - px) sin A + (z - pz) cos A
//   heading' = heading + A, brought into (-180, 180]
// The height y, the pitch and the roll stay.
#pragma once

#include "area.h"
#include "extended.h"
#include "number_read.h"
#include "transform.h"

#include <array>
#include <optional>
#include <string>

namespace kelvadrin {

// The pivot as the user typed it: x, z.
using PivotTexts = std::array<std::string, 2>;

// A turn as the user gives it: the angle in degrees, clockwise seen from
// above, and the pivot; without one, the centre of the plan's area.
struct TurnTexts {
    std::string angle;
    std::optional<PivotTexts> pivot;
};

// Moves x and z of positions, area points and sounds, and the heading of
// rotations; marks just those rewritten. Computed in extended precision from
// the coordinates as doubles; a turn by a multiple of 90 degrees is exact,
// and a result that is zero within the rounding of what it was computed from
// is 0 (never "1.42E-14"). A number that is not one fails the first line
// that needs it ("'x' is not a valid floating point value", the angle or
// the pivot's coordinate named), as the offsets do; a result too large for
// a double fails with "Floating point overflow".
class Turn final : public Transform {
public:
    Turn(std::string angle, PivotTexts pivot, char separator);
    // About the centre of the area, whose corners are numbers.
    Turn(std::string angle, const Area& area, char separator);

    [[nodiscard]] const std::string& angle_text() const noexcept { return angle_text_; }
    // Nothing when the angle or a coordinate of the pivot is not a number.
    [[nodiscard]] std::optional<Extended> degrees() const noexcept;
    [[nodiscard]] std::optional<std::array<Extended, 2>> pivot() const noexcept;

    [[nodiscard]] bool moves(LineKind kind) const noexcept override
    {
        return kind != LineKind::declaration && kind != LineKind::object_start;
    }
    [[nodiscard]] bool move(LineKind kind, Coordinates& coordinates, ShiftFailure& failure) const override;

private:
    Turn(std::string angle, PivotTexts texts, std::array<NumberRead, 2> pivot, char separator);
    [[gnu::noinline]] bool fail(const std::string& text, PlanInput input, ShiftFailure& failure) const;
    [[nodiscard]] bool turn_heading(Coordinates& coordinates, ShiftFailure& failure) const;
    [[nodiscard]] bool turn_place(Coordinates& coordinates, ShiftFailure& failure) const;

    std::string angle_text_;
    PivotTexts pivot_texts_;
    NumberRead angle_;
    std::array<NumberRead, 2> pivot_;
    // The angle brought into (-180, 180], and its cosine and sine.
    Extended degrees_ = 0;
    Extended cos_ = 1;
    Extended sin_ = 0;
};

// The centre of an area whose corners are numbers: x, z.
[[nodiscard]] std::array<Extended, 2> centre_of(const Area& area) noexcept;

} // namespace kelvadrin
