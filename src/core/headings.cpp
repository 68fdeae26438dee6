#include "headings.h"

#include <algorithm>
#include <limits>

namespace kelvadrin {
namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

bool holds_numbers(const IndexedLine& declaration) noexcept
{
    return declaration.argument != std::string_view::npos && !declaration.named;
}

// Whether a point at x and z moves by the plan's area. A corner that is not a
// number fails the edit at the first line that needs it, before anything is
// written, so no heading needs it.
bool within(const ShiftPlan& plan, Extended x, Extended z) noexcept
{
    const std::optional<Area>& area = plan.area();
    return !area || (!area->bad_corner() && area->contains(x, z));
}

} // namespace

// What an object's lines say of it.
struct ObjectTurns::Object {
    std::size_t positions = 0;
    std::size_t turning = 0; // of the positions
    std::size_t rotations = 0;
    std::size_t first_position = none;
    std::size_t first_rotation = none;
};

// The objects' lines counted, and the rotations that name a variable.
struct ObjectTurns::Tally {
    std::vector<Object> objects; // by object, the lines before the first start last
    std::vector<VariableUse> rotation_uses;
    std::vector<std::size_t> rotation_objects; // each use's object
};

ObjectTurns::ObjectTurns(const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names)
{
    const ExtendedPrecision precision;
    decide_position_names(index, plan, names);
    const Tally tally = tally_objects(index, plan, names);
    decide_objects(index, tally.objects);
    decide_rotation_names(index, names, tally.rotation_uses, tally.rotation_objects);
    std::stable_sort(left_.begin(), left_.end(),
        [](const LeftHeading& a, const LeftHeading& b) { return a.line < b.line; });
}

ObjectTurns::Tally ObjectTurns::tally_objects(
    const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names) const
{
    const std::size_t starts = index.objects().size();
    Tally tally;
    tally.objects.resize(starts + 1);
    for (const IndexedLine& line : index.lines()) {
        const std::size_t slot = line.object == no_object ? starts : line.object;
        Object& object = tally.objects[slot];
        if (line.kind == LineKind::position) {
            ++object.positions;
            object.first_position = std::min(object.first_position, line.line);
            if (position_turns(line, index, plan, names))
                ++object.turning;
        } else if (line.kind == LineKind::rotation) {
            ++object.rotations;
            object.first_rotation = std::min(object.first_rotation, line.line);
            if (line.named) {
                tally.rotation_uses.push_back({std::string(index.name_of(line)), line.line, 3});
                tally.rotation_objects.push_back(slot);
            }
        }
    }
    return tally;
}

// An object turns when all its positions do, and is named when it turns
// without a rotation, when only some of its positions turn, or when it has
// a rotation but no position.
void ObjectTurns::decide_objects(const ScriptIndex& index, const std::vector<Object>& objects)
{
    const std::vector<IndexedLine>& starts = index.objects();
    states_.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& object = objects[i];
        const State state = object.positions == 0 ? State::no_position
            : object.turning == object.positions  ? State::turns
            : object.turning == 0                 ? State::stays
                                                  : State::split;
        states_.push_back(state);
        const bool started = i < starts.size();
        const std::string name = started ? std::string(index.name_of(starts[i])) : std::string();
        const std::size_t at = started ? starts[i].line : object.first_position;
        if (state == State::turns) {
            ++objects_turned_;
            if (object.rotations == 0)
                left_.push_back({at, name, LeftHeading::Reason::no_rotation});
        } else if (state == State::split) {
            left_.push_back({at, name, LeftHeading::Reason::split});
        } else if (state == State::no_position && object.rotations > 0) {
            left_.push_back({object.first_rotation, name, LeftHeading::Reason::no_position});
        }
    }
}

// A position held in a variable turns its object when every declaration of
// the variable moves, by the same rules as the edit moves it.
void ObjectTurns::decide_position_names(
    const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names)
{
    std::vector<bool> declared(names.size(), false);
    std::vector<bool> stays(names.size(), false);
    for (const std::size_t at : index.declarations()) {
        const IndexedLine& line = index.lines()[at];
        const std::size_t name = names.find(index.name_of(line));
        if (name == PositionNames::none)
            continue;
        declared[name] = true;
        if (names.coordinates(name) != 3 || names.left_reason(name, holds_numbers(line))) {
            stays[name] = true;
            continue;
        }
        const IndexedLine read = read_declaration(index, line, 3);
        if (!read.read_all(3) || !within(plan, read.values[0], read.values[2]))
            stays[name] = true;
    }
    name_moves_.resize(names.size());
    for (std::size_t name = 0; name < names.size(); ++name)
        name_moves_[name] = declared[name] && !stays[name];
}

bool ObjectTurns::position_turns(const IndexedLine& line, const ScriptIndex& index, const ShiftPlan& plan,
    const PositionNames& names) const
{
    if (!line.named)
        return line.read_all(3) && within(plan, line.values[0], line.values[2]);
    const std::size_t name = names.find(index.name_of(line));
    return name != PositionNames::none && name_moves_[name];
}

// A rotation held in a variable turns once, at its declarations, when every
// object that uses it turns; it stays, and is named, when only some do.
void ObjectTurns::decide_rotation_names(const ScriptIndex& index, const PositionNames& names,
    const std::vector<VariableUse>& uses, const std::vector<std::size_t>& objects)
{
    if (uses.empty())
        return;
    PositionNames rotations(uses);
    rotations.note_uses_that_stay(index.uses_that_stay());
    std::vector<bool> some_turn(rotations.size(), false);
    std::vector<std::size_t> first_staying(rotations.size(), none);
    for (std::size_t i = 0; i < uses.size(); ++i) {
        const std::size_t name = rotations.find(uses[i].name);
        if (states_[objects[i]] == State::turns)
            some_turn[name] = true;
        else
            first_staying[name] = std::min(first_staying[name], uses[i].line);
    }
    std::vector<bool> declared(rotations.size(), false);
    for (const std::size_t at : index.declarations()) {
        const IndexedLine& line = index.lines()[at];
        const std::size_t name = rotations.find(index.name_of(line));
        // A variable that a position uses too is the position's to name.
        if (name == PositionNames::none || names.find(index.name_of(line)) != PositionNames::none)
            continue;
        declared[name] = true;
        if (!some_turn[name])
            continue;
        LeftHeading left{line.line, std::string(index.name_of(line)), LeftHeading::Reason::used_otherwise};
        if (const std::optional<std::size_t> other = rotations.used_otherwise_at(name)) {
            left.other_line = *other;
        } else if (first_staying[name] != none) {
            left.reason = LeftHeading::Reason::some_stay;
            left.other_line = first_staying[name];
        } else if (!holds_numbers(line)) {
            left.reason = LeftHeading::Reason::not_numbers;
        } else {
            turning_declarations_.insert(line.line);
            continue;
        }
        left_.push_back(std::move(left));
    }
    for (std::size_t i = 0; i < uses.size(); ++i) {
        const std::size_t name = rotations.find(uses[i].name);
        // A variable that a position uses too is the position's to name.
        if (!declared[name] && states_[objects[i]] == State::turns
            && names.find(uses[i].name) == PositionNames::none)
            left_.push_back({uses[i].line, uses[i].name, LeftHeading::Reason::undeclared});
    }
}

} // namespace kelvadrin
