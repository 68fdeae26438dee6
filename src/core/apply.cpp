#include "apply.h"

#include "messages.h"

#include <algorithm>

namespace kelvadrin {
namespace {

// The working text of a line that moves: its coordinates with every "." made ",".
std::string comma_text(std::string_view coordinates)
{
    std::string work(coordinates);
    std::replace(work.begin(), work.end(), '.', ',');
    return work;
}

// Where a kind of line's moves are counted, and those left outside the area.
struct Counted {
    std::size_t ShiftCounts::*moved = nullptr;
    std::size_t ShiftCounts::*outside = nullptr;
};

Counted counted(LineKind kind) noexcept
{
    switch (kind) {
    case LineKind::position:
        return {&ShiftCounts::shifted_lines, &ShiftCounts::position_lines_outside};
    case LineKind::area_point:
        return {&ShiftCounts::shifted_area_points, nullptr};
    case LineKind::sound_position:
        return {&ShiftCounts::shifted_sound_positions, nullptr};
    case LineKind::declaration:
        return {&ShiftCounts::shifted_declarations, &ShiftCounts::declarations_outside};
    case LineKind::rotation:
    case LineKind::object_start:
        break;
    }
    return {};
}

enum class Outcome { moved, outside, failed };

// Applies the plan to one line at a time, in line order.
class PlanWalk {
public:
    PlanWalk(const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names)
        : index_(index)
        , plan_(plan)
        , names_(names)
    {
        // Asked once, not for every line.
        for (std::size_t kind = 0; kind < line_kind_count; ++kind) {
            moves_[kind] = plan.moves(static_cast<LineKind>(kind));
            for (const auto& transform : plan.transforms()) {
                if (transform->moves(static_cast<LineKind>(kind)))
                    transforms_[kind].push_back(transform.get());
            }
        }
    }

    AppliedPlan run()
    {
        const ExtendedPrecision precision;
        applied_.edits.reserve(index_.lines().size());
        for (const IndexedLine& line : index_.lines()) {
            if (!step(line)) {
                applied_.lines = line.line + 1;
                return std::move(applied_);
            }
        }
        applied_.lines = index_.line_count();
        finish();
        return std::move(applied_);
    }

private:
    // False when the line fails.
    bool step(const IndexedLine& line)
    {
        if (line.kind == LineKind::declaration)
            return declaration(line);
        if (line.named || !moves_[static_cast<std::size_t>(line.kind)])
            return true;
        return move(line, line.kind, coordinates_of(line.kind), counted(line.kind));
    }

    // A declaration of a name that lines use moves as those lines would, unless it must be left.
    [[gnu::noinline]] bool declaration(const IndexedLine& line)
    {
        const std::size_t name = names_.find(index_.name_of(line));
        if (name == PositionNames::none)
            return true;
        const std::optional<LeftPosition::Reason> reason = left_reason(line, name);
        if (reason) {
            applied_.left_positions.push_back({line.line, std::string(index_.name_of(line)), *reason});
            return true;
        }
        const std::size_t count = names_.coordinates(name);
        return move(read_declaration(index_, line, count),
            count == 2 ? LineKind::area_point : LineKind::position, count, counted(LineKind::declaration));
    }

    [[nodiscard]] std::optional<LeftPosition::Reason> left_reason(
        const IndexedLine& line, std::size_t name) const
    {
        if (names_.coordinates(name) == 0)
            return LeftPosition::Reason::mixed_kinds;
        if (line.argument == std::string_view::npos || line.named)
            return LeftPosition::Reason::not_numbers;
        return std::nullopt;
    }

    bool move(const IndexedLine& line, LineKind kind, std::size_t count, const Counted& counts)
    {
        Edit edit{line.argument, line.end, {}};
        const Outcome outcome = apply_to(line, kind, count, edit.coordinates);
        if (outcome == Outcome::failed) {
            failure_.line = line.line;
            applied_.failure = std::move(failure_);
            applied_.working_text = comma_text(index_.argument_of(line));
            return false;
        }
        if (outcome == Outcome::outside) {
            if (counts.outside != nullptr)
                ++(applied_.counts.*counts.outside);
            return true;
        }
        ++(applied_.counts.*counts.moved);
        if (edit.coordinates.rewritten != 0)
            applied_.edits.push_back(edit);
        return true;
    }

    Outcome apply_to(const IndexedLine& line, LineKind kind, std::size_t count, Coordinates& coordinates)
    {
        coordinates.axes = count == 2 ? Coordinates::x | Coordinates::z : Coordinates::all;
        const std::array<std::size_t, 3> axes
            = count == 2 ? std::array<std::size_t, 3>{0, 2, 2} : std::array<std::size_t, 3>{0, 1, 2};
        for (std::size_t i = 0; i < count; ++i) {
            if ((line.read & (1U << i)) == 0)
                return fail(invalid_number_message(comma_text(part(line, count, i))));
            if (!store_double(line.values[i], coordinates.values[axes[i]]))
                return fail(std::string(overflow_message));
            applied_.echoes[axes[i]] = coordinates.values[axes[i]];
        }
        if (const std::optional<Area>& area = plan_.area()) {
            if (const std::optional<PlanInput> bad = area->bad_corner())
                return fail(invalid_number_message(area->texts()[corner_index(*bad)]), bad);
            if (!area->contains(line.values[0], line.values[count - 1]))
                return Outcome::outside;
        }
        for (const Transform* transform : transforms_[static_cast<std::size_t>(kind)]) {
            if (!transform->move(kind, coordinates, failure_))
                return Outcome::failed;
        }
        return Outcome::moved;
    }

    // The text of a line's coordinate, for the message when it is not a number.
    [[nodiscard]] std::string_view part(const IndexedLine& line, std::size_t count, std::size_t i) const
    {
        const std::string_view argument = index_.argument_of(line);
        return count == 2 ? commands::split_coordinates<2>(argument)[i]
                          : commands::split_coordinates<3>(argument)[i];
    }

    static std::size_t corner_index(PlanInput input) noexcept
    {
        return static_cast<std::size_t>(
            std::find(corner_inputs.begin(), corner_inputs.end(), input) - corner_inputs.begin());
    }

    Outcome fail(std::string message, std::optional<PlanInput> given = std::nullopt)
    {
        failure_.message = std::move(message);
        failure_.given = given;
        return Outcome::failed;
    }

    // The working text of the last line, when the walk did not stop.
    void finish()
    {
        if (index_.line_count() == 0)
            return;
        const std::vector<IndexedLine>& lines = index_.lines();
        if (!lines.empty() && lines.back().line + 1 == index_.line_count() && moves(lines.back()))
            applied_.working_text = comma_text(index_.argument_of(lines.back()));
        else
            applied_.working_text = std::string(index_.last_line());
    }

    // Whether the line is of a kind the plan moves (inside the area or not).
    [[nodiscard]] bool moves(const IndexedLine& line) const
    {
        if (line.kind != LineKind::declaration)
            return !line.named && moves_[static_cast<std::size_t>(line.kind)];
        const std::size_t name = names_.find(index_.name_of(line));
        return name != PositionNames::none && !left_reason(line, name);
    }

    const ScriptIndex& index_;
    const ShiftPlan& plan_;
    const PositionNames& names_;
    std::array<bool, line_kind_count> moves_{};
    std::array<std::vector<const Transform*>, line_kind_count> transforms_;
    AppliedPlan applied_;
    ShiftFailure failure_;
};

} // namespace

AppliedPlan apply(const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names)
{
    return PlanWalk(index, plan, names).run();
}

} // namespace kelvadrin
