// Positions held in variables: a declaration such as
// "var v_spawn_pos = 846.3891/153.3537/817.943" and the lines that name it,
// such as "Object.absolutePosition v_spawn_pos".
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvadrin {

// A line that names its position by a variable.
struct VariableUse {
    std::string name; // as the line writes it
    std::size_t line = 0; // zero-based
    std::size_t coordinates = 3; // what the line reads: 3, or 2 for an area point
};

// A position held in a variable that the shift left as it was.
struct LeftPosition {
    enum class Reason {
        undeclared, // at a line that names a variable the script does not declare
        not_numbers, // at a declaration whose value is a name, or that has none
        mixed_kinds, // at a declaration of a name used with three coordinates and with two
        // at a declaration of a name that a line this shift does not move
        // uses too ("Object.rotation v_p" beside "Object.absolutePosition v_p")
        used_otherwise,
        // at a declaration of a name that a rotation which the edit turns
        // uses too, as its heading
        used_by_rotation,
    };
    std::size_t line = 0; // zero-based
    std::string name; // as that line writes it
    Reason reason = Reason::undeclared;
    std::size_t other_line = 0; // for used_otherwise and used_by_rotation: the first line that uses it so

    friend bool operator==(const LeftPosition&, const LeftPosition&) = default;
};

// Adds `more` to `to`, keeping the line order.
void add_left_positions(std::vector<LeftPosition>& to, std::vector<LeftPosition> more);

// The names that a script's lines use as positions, compared without regard
// to ASCII letter case, as commands are; each with the coordinates its uses
// read.
class PositionNames {
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    PositionNames() = default;
    explicit PositionNames(std::span<const VariableUse> uses);

    [[nodiscard]] std::size_t size() const noexcept { return coordinates_.size(); }

    // The index of the name, or none when no line uses it.
    [[nodiscard]] std::size_t find(std::string_view name) const;

    // 3 or 2, or 0 when some uses read three coordinates and others two.
    [[nodiscard]] std::size_t coordinates(std::size_t index) const noexcept { return coordinates_[index]; }

    // Notes the uses by lines that do not move (a rotation, or a sound's
    // position without the whole map) of the names the others use: such a
    // variable must stay as it is. Those of other names do not matter.
    void note_uses_that_stay(std::span<const VariableUse> uses);
    // Notes the rotation lines, of an edit that turns them, that name the
    // names the others use: such a variable must stay as it is too, as a
    // rotation's three numbers are no position.
    void note_rotation_uses(std::span<const VariableUse> uses);
    // The first line that uses the name without moving it, else the first
    // rotation noted that uses it, if one does.
    [[nodiscard]] std::optional<std::size_t> used_otherwise_at(std::size_t index) const noexcept
    {
        const std::size_t line = staying_[index] != none ? staying_[index] : rotation_[index];
        return line == none ? std::nullopt : std::optional<std::size_t>(line);
    }
    // Why a declaration of the name is left as it is, if it is: `holds_numbers`
    // when its value is not a name and not missing.
    [[nodiscard]] std::optional<LeftPosition::Reason> left_reason(
        std::size_t index, bool holds_numbers) const noexcept;

    // The uses, of those this was made from, of names that no line declares:
    // `declared` tells by index which are.
    [[nodiscard]] std::vector<LeftPosition> undeclared(
        std::span<const VariableUse> uses, const std::vector<bool>& declared) const;

private:
    std::unordered_map<std::string, std::size_t> index_; // by the name in lower case
    std::vector<std::size_t> coordinates_;
    std::vector<std::size_t> staying_; // the first line that does not move, or none
    std::vector<std::size_t> rotation_; // the first rotation noted, or none
};

} // namespace kelvadrin
