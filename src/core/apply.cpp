#include "apply.h"

#include "headings.h"
#include "messages.h"

#include <algorithm>
#include <span>

namespace kelvadrin {
namespace {

// The working text of a line that moves: its coordinates with every "." made ",".
std::string comma_text(std::string_view coordinates)
{
    std::string work(coordinates);
    std::replace(work.begin(), work.end(), '.', ',');
    return work;
}

// The counts by the kind of line (a declaration's own, whatever it holds).
ShiftCounts counts_of(const std::array<std::size_t, line_kind_count>& moved,
    const std::array<std::size_t, line_kind_count>& outside) noexcept
{
    const auto at = [](const std::array<std::size_t, line_kind_count>& counts, LineKind kind) {
        return counts[static_cast<std::size_t>(kind)];
    };
    return {at(moved, LineKind::position), at(moved, LineKind::area_point),
        at(moved, LineKind::sound_position), at(outside, LineKind::position),
        at(moved, LineKind::declaration), at(outside, LineKind::declaration), 0,
        at(moved, LineKind::rotation)};
}

// The axes of a line's coordinates, in the order it writes them.
constexpr std::array<std::size_t, 3> xyz{0, 1, 2};
constexpr std::array<std::size_t, 3> xz{0, 2, 2};

enum class Outcome { moved, outside, failed };

// Applies the plan to one line at a time, in line order.
class PlanWalk {
public:
    PlanWalk(
        const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names, std::vector<Edit> edits)
        : index_(index)
        , plan_(plan)
        , names_(names)
        , area_(plan.area() ? &*plan.area() : nullptr)
    {
        applied_.edits = std::move(edits);
        applied_.edits.clear();
        // Asked once, not for every line.
        for (std::size_t kind = 0; kind < line_kind_count; ++kind) {
            moves_[kind] = plan.moves(static_cast<LineKind>(kind));
            transforms_[kind] = plan.transforms_of(static_cast<LineKind>(kind));
        }
        if (moves_[static_cast<std::size_t>(LineKind::rotation)])
            headings_.emplace(index, plan, names);
    }

    // Everything a line of a kind the plan moves calls is made part of the
    // loop, out-of-line functions and the rare lines aside.
    [[gnu::flatten]] AppliedPlan run()
    {
        const ExtendedPrecision precision;
        const std::span<const IndexedLine> lines = index_.lines();
        applied_.edits.reserve(lines.size());
        for (const IndexedLine& line : lines) {
            // A position is asked for first: most lines that move are positions.
            const bool going = line.kind == LineKind::declaration            ? declaration(line)
                : line.named || !moves_[static_cast<std::size_t>(line.kind)] ? true
                : line.kind == LineKind::position || line.kind == LineKind::sound_position
                ? move<3>(line, line.kind, line.kind)
                : line.kind == LineKind::area_point ? move<2>(line, line.kind, line.kind)
                                                    : heading(line);
            if (!going) {
                applied_.lines = line.line + 1;
                count(line.line);
                find_echoes(static_cast<std::size_t>(&line - lines.data()));
                return std::move(applied_);
            }
        }
        applied_.lines = index_.line_count();
        count(applied_.lines);
        find_echoes(lines.size());
        finish();
        return std::move(applied_);
    }

private:
    // The counts, and what a turn left before line `end`.
    void count(std::size_t end)
    {
        applied_.counts = counts_of(moved_, outside_);
        if (!headings_)
            return;
        // Counted over the whole script, so only when the walk went through it.
        if (end == index_.line_count())
            applied_.counts.turned_objects = headings_->objects_turned();
        for (const LeftHeading& left : headings_->left()) {
            if (left.line < end)
                applied_.left_headings.push_back(left);
        }
    }

    // A rotation turns with its object.
    [[gnu::noinline]] bool heading(const IndexedLine& line)
    {
        return move<3, true>(line, LineKind::rotation, LineKind::rotation, headings_->turns(line.object));
    }

    // A declaration of a name that lines use moves as those lines would,
    // unless it must be left; a rotation's, as its objects decide.
    [[gnu::noinline]] bool declaration(const IndexedLine& line)
    {
        const std::size_t name = names_.find(index_.name_of(line));
        if (name == PositionNames::none) {
            if (!headings_ || !headings_->declaration_turns(line.line))
                return true;
            stop_ = read_declaration(index_, line, 3);
            return move<3, true>(stop_, LineKind::rotation, LineKind::rotation, true);
        }
        if (const std::optional<LeftPosition::Reason> reason = left_reason(line, name)) {
            applied_.left_positions.push_back({line.line, std::string(index_.name_of(line)), *reason,
                names_.used_otherwise_at(name).value_or(0)});
            return true;
        }
        const std::size_t count = names_.coordinates(name);
        stop_ = read_declaration(index_, line, count);
        return count == 2 ? move<2>(stop_, LineKind::area_point, LineKind::declaration)
                          : move<3>(stop_, LineKind::position, LineKind::declaration);
    }

    [[nodiscard]] std::optional<LeftPosition::Reason> left_reason(
        const IndexedLine& line, std::size_t name) const
    {
        return names_.left_reason(name, line.argument != std::string_view::npos && !line.named);
    }

    // Applies the plan to a line of `kind`, counted as a line of `tally`;
    // when `Decided`, within the area as `inside` says.
    template <std::size_t Count, bool Decided = false>
    bool move(const IndexedLine& line, LineKind kind, LineKind tally, bool inside = false)
    {
        Coordinates coordinates;
        const Outcome outcome = apply_to<Count, Decided>(line, kind, coordinates, inside);
        if (outcome == Outcome::moved) {
            ++moved_[static_cast<std::size_t>(tally)];
            if (coordinates.rewritten != 0)
                applied_.edits.emplace_back(line.argument, line.end, coordinates);
            return true;
        }
        if (outcome == Outcome::outside) {
            ++outside_[static_cast<std::size_t>(tally)];
            return true;
        }
        stop_kind_ = kind;
        stop(line, Count);
        return false;
    }

    template <std::size_t Count, bool Decided>
    Outcome apply_to(const IndexedLine& line, LineKind kind, Coordinates& coordinates, bool inside)
    {
        coordinates.axes = Count == 2 ? Coordinates::x | Coordinates::z : Coordinates::all;
        constexpr const std::array<std::size_t, 3>& axes = Count == 2 ? xz : xyz;
        for (std::size_t i = 0; i < Count; ++i) {
            if ((line.read & (1U << i)) == 0)
                return fail_to_read(line, Count, i);
            if (!store_double(line.values[i], coordinates.values[axes[i]]))
                return fail_to_store(i);
        }
        if constexpr (Decided) {
            if (!inside)
                return Outcome::outside;
        } else if (area_ != nullptr) {
            if (const std::optional<PlanInput> bad = area_->bad_corner())
                return fail_for_corner(*area_, *bad);
            if (!area_->contains(line.values[0], line.values[Count - 1]))
                return Outcome::outside;
        }
        for (const Transform* transform : transforms_[static_cast<std::size_t>(kind)]) {
            if (!transform->move(kind, coordinates, failure_))
                return Outcome::failed;
        }
        return Outcome::moved;
    }

    [[gnu::noinline]] Outcome fail_to_read(const IndexedLine& line, std::size_t count, std::size_t i)
    {
        const std::string_view argument = index_.argument_of(line);
        const std::string_view part = count == 2 ? commands::split_coordinates<2>(argument)[i]
                                                 : commands::split_coordinates<3>(argument)[i];
        stop_read_ = i;
        return fail(invalid_number_message(comma_text(part)));
    }

    [[gnu::noinline]] Outcome fail_to_store(std::size_t i)
    {
        stop_read_ = i;
        return fail(std::string(overflow_message));
    }

    [[gnu::noinline]] Outcome fail_for_corner(const Area& area, PlanInput bad)
    {
        const auto corner = static_cast<std::size_t>(
            std::find(corner_inputs.begin(), corner_inputs.end(), bad) - corner_inputs.begin());
        return fail(invalid_number_message(area.texts()[corner]), bad);
    }

    Outcome fail(std::string message, std::optional<PlanInput> given = std::nullopt)
    {
        failure_.message = std::move(message);
        failure_.given = given;
        return Outcome::failed;
    }

    [[gnu::noinline]] void stop(const IndexedLine& line, std::size_t count)
    {
        stop_ = line;
        stop_count_ = count;
        stop_read_ = std::min(stop_read_, count);
        failure_.line = line.line;
        applied_.failure = std::move(failure_);
        applied_.working_text = comma_text(index_.argument_of(line));
    }

    // The last coordinates read by axis, by the lines of a kind the plan
    // moves before line `end` of the index (and the failing line, as far as
    // it read): found from the end, as only the last count.
    void find_echoes(std::size_t end)
    {
        std::uint8_t found = 0;
        // A rotation's numbers are no coordinates to echo.
        if (applied_.failure && stop_kind_ != LineKind::rotation)
            found = echo(stop_, stop_count_, stop_read_, found);
        const std::vector<IndexedLine>& lines = index_.lines();
        for (std::size_t i = end; i-- > 0 && found != Coordinates::all;) {
            const IndexedLine& line = lines[i];
            if (line.kind == LineKind::declaration) {
                const std::size_t name = names_.find(index_.name_of(line));
                if (name != PositionNames::none && !left_reason(line, name)) {
                    const std::size_t count = names_.coordinates(name);
                    found = echo(read_declaration(index_, line, count), count, count, found);
                }
            } else if (!line.named && line.kind != LineKind::rotation
                && moves_[static_cast<std::size_t>(line.kind)]) {
                const std::size_t count = coordinates_of(line.kind);
                found = echo(line, count, count, found);
            }
        }
    }

    // The echoes of the first `read` of the line's `count` coordinates, for
    // the axes not found yet.
    std::uint8_t echo(const IndexedLine& line, std::size_t count, std::size_t read, std::uint8_t found)
    {
        const std::array<std::size_t, 3>& axes = count == 2 ? xz : xyz;
        for (std::size_t i = 0; i < read; ++i) {
            const auto bit = static_cast<std::uint8_t>(1U << axes[i]);
            if ((found & bit) == 0) {
                double value = 0;
                (void)store_double(line.values[i], value);
                applied_.echoes[axes[i]] = value;
                found |= bit;
            }
        }
        return found;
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
    const Area* area_;
    std::array<bool, line_kind_count> moves_{};
    std::array<std::span<const Transform* const>, line_kind_count> transforms_{};
    // By the kind of line they count as.
    std::array<std::size_t, line_kind_count> moved_{};
    std::array<std::size_t, line_kind_count> outside_{};
    std::optional<ObjectTurns> headings_; // for a plan that turns rotations
    AppliedPlan applied_;
    ShiftFailure failure_;
    // The line that failed, for a declaration as read, and how many of its
    // coordinates it read.
    IndexedLine stop_;
    std::size_t stop_count_ = 3;
    std::size_t stop_read_ = 3;
    LineKind stop_kind_ = LineKind::position; // as its coordinates are read
};

} // namespace

AppliedPlan apply(
    const ScriptIndex& index, const ShiftPlan& plan, const PositionNames& names, std::vector<Edit> edits)
{
    return PlanWalk(index, plan, names, std::move(edits)).run();
}

} // namespace kelvadrin
