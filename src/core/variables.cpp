/*
 * Tracks the variables that lines use as positions and tells why one has to be left as it is. The
 * constructor gives each distinct name a number, which indexes the parallel arrays of coordinates,
 * staying uses and rotation uses. The note_ methods fill the last two, so they must run before
 * left_reason is asked.
 */
#include "variables.h"

#include "commands.h"

#include <algorithm>
#include <iterator>

namespace kelvadrin {
namespace {

std::string lower_case(std::string_view name)
{
    std::string lower(name.size(), '\0');
    std::transform(name.begin(), name.end(), lower.begin(), commands::ascii_lower);
    return lower;
}

} // namespace

// The stable sort keeps entries of the same line in order, those already in `to` before the added
// ones.
void add_left_positions(std::vector<LeftPosition>& to, std::vector<LeftPosition> more)
{
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    std::stable_sort(
        to.begin(), to.end(), [](const LeftPosition& a, const LeftPosition& b) { return a.line < b.line; });
}

PositionNames::PositionNames(std::span<const VariableUse> uses)
{
    for (const VariableUse& use : uses) {
        const auto [at, added] = index_.try_emplace(lower_case(use.name), coordinates_.size());
        // A name met again with a different value drops to 0 for good: 3, 2, 3 gives 3, 0, 0, as
        // the later 3 differs from 0 too.
        if (added)
            coordinates_.push_back(use.coordinates);
        else if (coordinates_[at->second] != use.coordinates)
            coordinates_[at->second] = 0;
    }
    staying_.assign(coordinates_.size(), none);
    rotation_.assign(coordinates_.size(), none);
}

void PositionNames::note_uses_that_stay(std::span<const VariableUse> uses)
{
    for (const VariableUse& use : uses) {
        // Names the constructor wasn't given are ignored; for the others the lowest line number is
        // kept.
        if (const std::size_t name = find(use.name); name != none)
            staying_[name] = std::min(staying_[name], use.line);
    }
}

void PositionNames::note_rotation_uses(std::span<const VariableUse> uses)
{
    for (const VariableUse& use : uses) {
        if (const std::size_t name = find(use.name); name != none)
            rotation_[name] = std::min(rotation_[name], use.line);
    }
}

std::optional<LeftPosition::Reason> PositionNames::left_reason(
    std::size_t index, bool holds_numbers) const noexcept
{
    // The checks run in order of precedence: the first reason that applies hides the later ones.
    if (coordinates_[index] == 0)
        return LeftPosition::Reason::mixed_kinds;
    if (staying_[index] != none)
        return LeftPosition::Reason::used_otherwise;
    if (rotation_[index] != none)
        return LeftPosition::Reason::used_by_rotation;
    if (!holds_numbers)
        return LeftPosition::Reason::not_numbers;
    return std::nullopt;
}

std::size_t PositionNames::find(std::string_view name) const
{
    if (index_.empty())
        return none;
    const auto at = index_.find(lower_case(name));
    return at == index_.end() ? none : at->second;
}

std::vector<LeftPosition> PositionNames::undeclared(
    std::span<const VariableUse> uses, const std::vector<bool>& declared) const
{
    std::vector<LeftPosition> left;
    for (const VariableUse& use : uses) {
        // Each use must have a name the constructor was given, since its number indexes
        // `declared`. A name used on three lines gives three entries.
        if (!declared[find(use.name)])
            left.push_back({use.line, use.name, LeftPosition::Reason::undeclared});
    }
    return left;
}

} // namespace kelvadrin
