// What an edit does to the numbers of each line it moves: the offsets
// today; a turn about a point is another transform of the same kind. A plan
// applies its transforms in order to every line it moves.
#pragma once

#include "commands.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kelvadrin {

struct ShiftFailure;

// A line's numbers as doubles, by axis.
struct Coordinates {
    static constexpr std::uint8_t x = 1, y = 2, z = 4, all = x | y | z;

    // x, y, z; a rotation's heading, pitch and roll.
    std::array<double, 3> values{};
    std::uint8_t axes = all; // those the line holds: x and z for an area point
    std::uint8_t rewritten = 0; // those a transform changed, which the line gets written anew
};

class Transform {
public:
    virtual ~Transform() = default;

    // Whether it moves lines of the kind (a declaration comes as the kind
    // of line that uses it: a position, or an area point).
    [[nodiscard]] virtual bool moves(LineKind kind) const noexcept = 0;

    // Moves the coordinates of a line of a kind it moves; false, with the
    // failure's message and the input at fault set, when it cannot.
    [[nodiscard]] virtual bool move(LineKind kind, Coordinates& coordinates, ShiftFailure& failure) const = 0;
};

} // namespace kelvadrin
