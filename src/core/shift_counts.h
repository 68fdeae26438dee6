// How many lines an edit rewrote, and left as they are outside the area, by kind.
#pragma once

#include <cstddef>

namespace kelvadrin {

struct ShiftCounts {
    // Lines rewritten: "Object.absolutePosition", "CombatArea.addAreaPoint"
    // and "ObjectTemplate.position".
    std::size_t shifted_lines = 0;
    std::size_t shifted_area_points = 0;
    std::size_t shifted_sound_positions = 0;
    // "Object.absolutePosition" lines left as they are outside the area.
    std::size_t position_lines_outside = 0;
    // Declarations of variables that lines use as positions: rewritten, and
    // left as they are outside the area.
    std::size_t shifted_declarations = 0;
    std::size_t declarations_outside = 0;
    // For a turn: the objects whose positions turned, and the headings
    // turned (rotation lines, and declarations of the rotations held in
    // variables).
    std::size_t turned_objects = 0;
    std::size_t turned_headings = 0;

    ShiftCounts& operator+=(const ShiftCounts& other) noexcept
    {
        shifted_lines += other.shifted_lines;
        shifted_area_points += other.shifted_area_points;
        shifted_sound_positions += other.shifted_sound_positions;
        position_lines_outside += other.position_lines_outside;
        shifted_declarations += other.shifted_declarations;
        declarations_outside += other.declarations_outside;
        turned_objects += other.turned_objects;
        turned_headings += other.turned_headings;
        return *this;
    }
    bool operator==(const ShiftCounts&) const = default;
};

} // namespace kelvadrin
