// Which objects a turn turns, and so which headings: an object is its
// "Object.create" line and the lines after it up to the next one, its
// position and rotation lines in either order, and whether it turns is
// decided by its position lines, with the area's rule. Decided over the
// whole script before any line is written, as a rotation line may come
// before its object's position, and a rotation or a position may be held in
// a variable declared anywhere.
#pragma once

#include "plan.h"
#include "script_index.h"
#include "variables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelvadrin {

// A heading that a turn left as it was, and why.
struct LeftHeading {
    enum class Reason {
        // At an object that turned without a rotation line: none is added.
        no_rotation,
        // At the rotation line of an object with no position line: nothing
        // tells whether it turns.
        no_position,
        // At an object some of whose position lines turn and some not.
        split,
        // At a rotation line, of an object that turns, that names a variable
        // the script does not declare.
        undeclared,
        // At a declaration of a rotation's variable whose value is a name, or
        // that has none.
        not_numbers,
        // At a declaration of a rotation's variable that objects which turn
        // use, and objects which do not (other_line: the first such use).
        some_stay,
        // At a declaration of a rotation's variable that a line which does
        // not move uses too (other_line), such as a sound's position.
        used_otherwise,
    };
    std::size_t line = 0; // zero-based
    // The object's name ("Object.create NAME", empty before the first one),
    // or the variable's as that line writes it.
    std::string name;
    Reason reason = Reason::no_rotation;
    std::size_t other_line = 0;

    friend bool operator==(const LeftHeading&, const LeftHeading&) = default;
};

// Each position held in a variable and each heading left as it was, in line
// order: a position before a heading of the same line.
template <class OnPosition, class OnHeading>
void for_each_left(const std::vector<LeftPosition>& positions, const std::vector<LeftHeading>& headings,
    OnPosition on_position, OnHeading on_heading)
{
    auto position = positions.begin();
    auto heading = headings.begin();
    while (position != positions.end() || heading != headings.end()) {
        if (heading == headings.end() || (position != positions.end() && position->line <= heading->line))
            on_position(*position++);
        else
            on_heading(*heading++);
    }
}

class ObjectTurns {
public:
    // For a plan that turns rotations, an index of the whole script that
    // holds the object starts, and the variables resolved over it.
    ObjectTurns(const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names);

    // Whether the rotation lines of the object (its index among the
    // index's objects, or no_object) turn.
    [[nodiscard]] bool turns(std::uint32_t object) const noexcept
    {
        return states_[object == no_object ? states_.size() - 1 : object] == State::turns;
    }
    // Whether the declaration at the zero-based line turns, as a heading.
    [[nodiscard]] bool declaration_turns(std::size_t line) const
    {
        return turning_declarations_.contains(line);
    }

    [[nodiscard]] std::size_t objects_turned() const noexcept { return objects_turned_; }
    // In line order.
    [[nodiscard]] const std::vector<LeftHeading>& left() const noexcept { return left_; }

private:
    enum class State : std::uint8_t { no_position, turns, stays, split };
    struct Object;
    struct Tally;

    void decide_position_names(const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names);
    [[nodiscard]] bool position_turns(const IndexedLine& line, const ScriptIndex& index,
        const ShiftPlan& plan, const PositionNames& names) const;
    [[nodiscard]] Tally tally_objects(
        const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names) const;
    void decide_objects(const ScriptIndex& index, const std::vector<Object>& objects);
    // The rotation lines that name a variable, each with its object's slot in states_.
    void decide_rotation_names(const ScriptIndex& index, const PositionNames& names,
        const std::vector<VariableUse>& uses, const std::vector<std::size_t>& objects);

    std::vector<State> states_; // by object, the lines before the first start last
    // By position name: whether every declaration of it moves.
    std::vector<bool> name_moves_;
    std::unordered_set<std::size_t> turning_declarations_;
    std::size_t objects_turned_ = 0;
    std::vector<LeftHeading> left_;
};

} // namespace kelvadrin
