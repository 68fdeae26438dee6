#include "shift.h"

#include "commands.h"
#include "lines.h"
#include "messages.h"
#include "number_write.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <utility>

namespace kelvadrin {
namespace {

using commands::Command;
using commands::Declaration;
using commands::Kind;

constexpr char point_to_comma(char c) noexcept
{
    return c == '.' ? ',' : c;
}

// The working text of a line that is shifted: its coordinates with every "." made ",".
std::string comma_text(std::string_view coordinates)
{
    std::string work(coordinates.size(), '\0');
    std::transform(coordinates.begin(), coordinates.end(), work.begin(), point_to_comma);
    return work;
}

ShiftPlan::Given given(std::string text, char separator)
{
    const NumberRead read = read_number(text, separator);
    return {std::move(text), read};
}

// The axes a command's coordinates stand for, in the order they are written.
constexpr std::array<std::size_t, 3> xyz{0, 1, 2};
constexpr std::array<std::size_t, 2> xz{0, 2};

enum class Outcome { shifted, outside, failed };

// Shifts the coordinates of one line at a time, as the plan says.
class Shifter {
public:
    explicit Shifter(const ShiftPlan& plan) noexcept
        : plan_(plan)
        , offsets_{plan.offsets()[0].read, plan.offsets()[1].read, plan.offsets()[2].read}
    {
    }

    // Reads the coordinates of a line, which lies within `source`, for the
    // axes given, and adds the offsets; on failure the message is kept.
    template <bool Area, std::size_t Count>
    Outcome shift(
        std::string_view coordinates, std::string_view source, const std::array<std::size_t, Count>& axes)
    {
        const auto parts = commands::split_coordinates<Count>(coordinates);
        // All read before any is used: an extended just returned from out of
        // line is slow to load while its store is still pending.
        const auto reads = [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            return std::array<NumberRead, Count>{read_coordinate(parts[I], source)...};
        }
        (std::make_index_sequence<Count>());
        for (std::size_t i = 0; i < Count; ++i) {
            if (!reads[i].ok)
                return fail(invalid_number_message(comma_text(parts[i])));
            if (!store_double(reads[i].value, values_[axes[i]]))
                return fail(std::string(overflow_message));
            echoes_[axes[i]] = values_[axes[i]];
        }
        if constexpr (Area) {
            if (const ShiftPlan::Given* bad = plan_.bad_bound())
                return fail(invalid_number_message(bad->text), 3 + plan_.bad_bound_index());
            if (!plan_.contains(reads.front().value, reads.back().value))
                return Outcome::outside;
        }
        for (const std::size_t axis : axes) {
            if (!offsets_[axis].ok)
                return fail(invalid_number_message(plan_.offsets()[axis].text), axis);
            if (!store_double(static_cast<Extended>(values_[axis]) + offsets_[axis].value, values_[axis]))
                return fail(std::string(overflow_message));
        }
        return Outcome::shifted;
    }

    // The shifted coordinates of the axes, written with "." and joined by "/".
    template <std::size_t Count>
    void append_values(std::string& out, const std::array<std::size_t, Count>& axes) const
    {
        char buffer[Count * number_room];
        char* p = put_number(buffer, values_[axes[0]], '.');
        for (std::size_t i = 1; i < Count; ++i) {
            *p++ = '/';
            p = put_number(p, values_[axes[i]], '.');
        }
        out.append(buffer, static_cast<std::size_t>(p - buffer));
    }

    // The last coordinates read, before their offsets.
    [[nodiscard]] const std::array<std::optional<double>, 3>& echoes() const noexcept { return echoes_; }

    [[nodiscard]] ShiftFailure take_failure(std::size_t line) noexcept
    {
        return {line, std::move(message_), given_};
    }

private:
    Outcome fail(std::string message, std::optional<std::size_t> given = std::nullopt)
    {
        message_ = std::move(message);
        given_ = given;
        return Outcome::failed;
    }

    const ShiftPlan& plan_;
    // Copied from the plan, so that the compiler need not load them again
    // after each write to the text.
    std::array<NumberRead, 3> offsets_;
    std::array<double, 3> values_{};
    std::array<std::optional<double>, 3> echoes_;
    std::string message_;
    std::optional<std::size_t> given_;
};

// Where a kind of line's shifts are counted, and those left outside the
// area where they are counted.
struct Counts {
    std::size_t ShiftCounts::*shifted;
    std::size_t ShiftCounts::*outside;
};

// By commands::Kind.
constexpr Counts command_counts[] = {
    {&ShiftCounts::shifted_lines, &ShiftCounts::position_lines_outside},
    {&ShiftCounts::shifted_area_points, nullptr},
    {&ShiftCounts::shifted_sound_positions, nullptr},
};
constexpr Counts declaration_counts{&ShiftCounts::shifted_declarations, &ShiftCounts::declarations_outside};

std::optional<std::string> echo_text(const std::optional<double>& value, char separator)
{
    if (!value)
        return std::nullopt;
    return write_number(*value, separator);
}

// What a walk over the lines rewrites.
enum class Pass {
    lines, // the commands' lines; those that name a variable are noted
    lines_and_declarations, // and the declarations of the names that lines use
    declarations, // those declarations alone, in a text whose lines are shifted
};

// For the passes that rewrite declarations: the names lines use, which of
// them a declaration was found for, and the line the pass stops before.
struct Declared {
    const PositionNames& names;
    std::vector<bool> found;
    std::size_t limit;
};

// The walk over the lines of one source. Made for each combination of the
// plan's choices, so that a plain shift does no more per line than it must.
// The text is the source copied in runs: each run ends where a shifted line's
// coordinates begin, and the next starts after them.
template <bool Area, bool WholeMap, Pass P> class LineWalk {
public:
    LineWalk(std::string_view source, const ShiftPlan& plan, ShiftResult& result, Declared* declared) noexcept
        : source_(source)
        , separator_(plan.separator())
        , result_(result)
        , shifter_(plan)
        , copied_(source.data())
        , declared_(declared)
    {
    }

    // Everything the loop calls is made part of it, out-of-line functions
    // aside: with a walk for each pass, the compiler would otherwise call the
    // command test and the copying (about 5% more instructions).
    [[gnu::flatten]] void run()
    {
        LineReader reader(source_);
        std::string_view last;
        for (std::string_view line; before_limit() && reader.next(line);) {
            last = line;
            if (!step(line))
                break;
        }
        finish(last);
        if (P == Pass::lines && result_.failure)
            note_uses_after(reader);
    }

private:
    [[nodiscard]] bool before_limit() const noexcept
    {
        return P != Pass::declarations || result_.lines < declared_->limit;
    }

    // False when the line fails.
    bool step(std::string_view line)
    {
        const std::size_t index = result_.lines++;
        if constexpr (P != Pass::declarations) {
            if (const std::optional<Command> command = commands::command_of<WholeMap>(line)) {
                if (command->named)
                    return note_use(line, *command, index);
                const Counts& counts = command_counts[static_cast<std::size_t>(command->kind)];
                if (WholeMap && command->kind == Kind::area_point)
                    return move(line, command->start, index, xz, counts);
                return move(line, command->start, index, xyz, counts);
            }
        }
        if constexpr (P != Pass::lines)
            return declaration(line, index);
        return true;
    }

    // Rare, so kept out of the loop over the lines, as the two below.
    [[gnu::noinline]] bool note_use(std::string_view line, const Command& command, std::size_t index)
    {
        if constexpr (P == Pass::lines) {
            result_.variable_uses.push_back({std::string(commands::variable_name(line.substr(command.start))),
                index, commands::coordinates_of(command.kind)});
        }
        return true;
    }

    // Which declarations the source's lines use does not depend on where
    // the shift stopped.
    [[gnu::noinline]] void note_uses_after(LineReader& reader)
    {
        std::size_t index = result_.lines;
        for (std::string_view line; reader.next(line); ++index) {
            const std::optional<Command> command = commands::command_of<WholeMap>(line);
            if (command && command->named)
                note_use(line, *command, index);
        }
    }

    // Shifts a declaration of a name that lines use, unless it must be left.
    bool declaration(std::string_view line, std::size_t index)
    {
        const std::optional<Declaration> declaration = commands::declaration_of(line);
        if (!declaration)
            return true;
        const std::size_t name = declared_->names.find(declaration->name);
        if (name == PositionNames::none)
            return true;
        declared_->found[name] = true;
        if (const std::optional<LeftPosition::Reason> reason = left_reason(line, *declaration, name)) {
            result_.left_positions.push_back({index, std::string(declaration->name), *reason});
            return true;
        }
        if (declared_->names.coordinates(name) == 2)
            return move(line, declaration->value, index, xz, declaration_counts);
        return move(line, declaration->value, index, xyz, declaration_counts);
    }

    // Why a declaration of a name that lines use stays as it is, if it does.
    [[nodiscard]] std::optional<LeftPosition::Reason> left_reason(
        std::string_view line, const Declaration& declaration, std::size_t name) const
    {
        if (declared_->names.coordinates(name) == 0)
            return LeftPosition::Reason::mixed_kinds;
        if (declaration.value == std::string_view::npos
            || commands::names_a_variable(line.substr(declaration.value)))
            return LeftPosition::Reason::not_numbers;
        return std::nullopt;
    }

    // Shifts the coordinates that start at `start` in the line, for the axes given.
    template <std::size_t Count>
    bool move(std::string_view line, std::size_t start, std::size_t index,
        const std::array<std::size_t, Count>& axes, const Counts& counts)
    {
        const Outcome outcome = shifter_.template shift<Area>(line.substr(start), source_, axes);
        if (outcome == Outcome::failed) {
            result_.failure = shifter_.take_failure(index);
            return false;
        }
        if (outcome == Outcome::outside) {
            if (counts.outside != nullptr)
                ++(result_.counts.*counts.outside);
            return true;
        }
        append_run(line.data() + start);
        shifter_.append_values(result_.text, axes);
        copied_ = line.data() + line.size();
        ++(result_.counts.*counts.shifted);
        return true;
    }

    // Where the coordinates begin in a line of a kind this walk moves,
    // inside the area or not.
    [[nodiscard, gnu::noinline]] std::optional<std::size_t> moved_from(std::string_view line) const
    {
        if constexpr (P != Pass::declarations) {
            if (const std::optional<Command> command = commands::command_of<WholeMap>(line))
                return command->named ? std::nullopt : std::optional<std::size_t>(command->start);
        }
        if constexpr (P != Pass::lines) {
            if (const std::optional<Declaration> declaration = commands::declaration_of(line)) {
                const std::size_t name = declared_->names.find(declaration->name);
                if (name != PositionNames::none && !left_reason(line, *declaration, name))
                    return declaration->value;
            }
        }
        return std::nullopt;
    }

    // The source from where the last run ended up to `end`.
    void append_run(const char* end)
    {
        result_.text.append(copied_, static_cast<std::size_t>(end - copied_));
    }

    void finish(std::string_view last_line)
    {
        append_run(source_.data() + source_.size());
        if (!source_.ends_with(crlf))
            result_.text += crlf;
        const std::optional<std::size_t> start = moved_from(last_line);
        result_.working_text = start ? comma_text(last_line.substr(*start)) : std::string(last_line);
        result_.echo_x = echo_text(shifter_.echoes()[0], separator_);
        result_.echo_y = echo_text(shifter_.echoes()[1], separator_);
        result_.echo_z = echo_text(shifter_.echoes()[2], separator_);
    }

    std::string_view source_;
    char separator_; // the echoes'
    ShiftResult& result_;
    Shifter shifter_;
    const char* copied_;
    Declared* declared_; // for the passes that rewrite declarations
};

template <bool Area, bool WholeMap, Pass P>
void walk(std::string_view source, const ShiftPlan& plan, ShiftResult& result, Declared* declared)
{
    LineWalk<Area, WholeMap, P>(source, plan, result, declared).run();
}

// A walk of a source that is not empty, made for the plan's choices.
template <Pass P>
ShiftResult walk_as_planned(std::string_view source, const ShiftPlan& plan, Declared* declared = nullptr)
{
    ShiftResult result;
    const ExtendedPrecision precision;
    result.text.reserve(source.size() + source.size() / 8 + crlf.size());
    if (plan.has_area())
        (plan.whole_map() ? walk<true, true, P> : walk<true, false, P>)(source, plan, result, declared);
    else
        (plan.whole_map() ? walk<false, true, P> : walk<false, false, P>)(source, plan, result, declared);
    return result;
}

} // namespace

ShiftPlan::ShiftPlan(OffsetTexts offsets, std::optional<CornerTexts> corners, bool whole_map, char separator)
    : separator_(separator)
    , whole_map_(whole_map)
    , offsets_{given(std::move(offsets[0]), separator), given(std::move(offsets[1]), separator),
          given(std::move(offsets[2]), separator)}
{
    if (!corners)
        return;
    CornerTexts& texts = *corners;
    Area& area
        = area_.emplace(Area{{given(std::move(texts[0]), separator), given(std::move(texts[1]), separator),
            given(std::move(texts[2]), separator), given(std::move(texts[3]), separator)}});
    const auto bad
        = std::find_if(area.bounds.begin(), area.bounds.end(), [](const Given& g) { return !g.read.ok; });
    if (bad != area.bounds.end()) {
        area.bad = bad - area.bounds.begin();
        return;
    }
    std::tie(area.min_x, area.max_x) = std::minmax(area.bounds[0].read.value, area.bounds[2].read.value);
    std::tie(area.min_z, area.max_z) = std::minmax(area.bounds[1].read.value, area.bounds[3].read.value);
}

ShiftResult shift_position_lines(std::string_view source, const ShiftPlan& plan)
{
    if (source.empty())
        return {};
    return walk_as_planned<Pass::lines>(source, plan);
}

std::vector<bool> shift_declarations(ShiftResult& shifted, const PositionNames& names, const ShiftPlan& plan)
{
    Declared declared{names, std::vector<bool>(names.size()),
        shifted.failure ? shifted.failure->line : std::numeric_limits<std::size_t>::max()};
    if (shifted.text.empty())
        return std::move(declared.found);
    ShiftResult pass = walk_as_planned<Pass::declarations>(shifted.text, plan, &declared);
    shifted.text = std::move(pass.text);
    shifted.counts += pass.counts; // the declarations'
    add_left_positions(shifted.left_positions, std::move(pass.left_positions));
    if (pass.failure) {
        shifted.failure = std::move(pass.failure);
        shifted.lines = pass.lines;
    }
    return std::move(declared.found);
}

ShiftResult shift_positions(std::string_view source, const ShiftPlan& plan)
{
    std::vector<VariableUse> uses;
    {
        ShiftResult lines = shift_position_lines(source, plan);
        if (lines.variable_uses.empty())
            return lines;
        uses = std::move(lines.variable_uses);
    } // its text given back before the next is made
    // Walked again from the start, so that everything a line leaves behind
    // (the failure, the working text, the echoes) follows the line order.
    const PositionNames names(uses);
    Declared declared{names, std::vector<bool>(names.size()), std::numeric_limits<std::size_t>::max()};
    ShiftResult result = walk_as_planned<Pass::lines_and_declarations>(source, plan, &declared);
    result.variable_uses = std::move(uses);
    if (!result.failure)
        add_left_positions(result.left_positions, names.undeclared(result.variable_uses, declared.found));
    return result;
}

ShiftResult shift_positions(std::string_view source, OffsetTexts offsets, char separator)
{
    return shift_positions(source, ShiftPlan(std::move(offsets), std::nullopt, false, separator));
}

} // namespace kelvadrin
