// The numbers the user gives a plan, each by its own name: a failure says
// which of them is at fault, and a window puts the focus on its field.
#pragma once

#include <array>
#include <string>

namespace kelvadrin {

// The numbers as the user typed them, in the regional notation: the offsets
// x, y, z; two opposite corners of a rectangle on the ground plane, x1, z1,
// x2, z2 (y is the height), the corners in either order; the angle of a turn
// and its pivot, x, z.
using OffsetTexts = std::array<std::string, 3>;
using CornerTexts = std::array<std::string, 4>;

enum class PlanInput {
    offset_x,
    offset_y,
    offset_z,
    corner_x1,
    corner_z1,
    corner_x2,
    corner_z2,
    turn_angle,
    pivot_x,
    pivot_z
};

// In the order the texts are given: x, y, z; and x1, z1, x2, z2.
inline constexpr std::array<PlanInput, 3> offset_inputs{
    PlanInput::offset_x, PlanInput::offset_y, PlanInput::offset_z};
inline constexpr std::array<PlanInput, 4> corner_inputs{
    PlanInput::corner_x1, PlanInput::corner_z1, PlanInput::corner_x2, PlanInput::corner_z2};
inline constexpr std::array<PlanInput, 2> pivot_inputs{PlanInput::pivot_x, PlanInput::pivot_z};

} // namespace kelvadrin
