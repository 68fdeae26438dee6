#include "shift.h"

#include "commands.h"
#include "lines.h"
#include "messages.h"
#include "number_write.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace kelvadrin {
namespace {

using commands::Command;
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

ShiftPlan::Given given(std::string_view text, char separator)
{
    return {std::string(text), read_number(text, separator)};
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

// Where each kind of command's shifted lines are counted, by commands::Kind.
constexpr std::size_t ShiftResult::*shifted_count[]
    = {&ShiftResult::shifted_lines, &ShiftResult::shifted_area_points, &ShiftResult::shifted_sound_positions};

std::optional<std::string> echo_text(const std::optional<double>& value, char separator)
{
    if (!value)
        return std::nullopt;
    return write_number(*value, separator);
}

// The walk over the lines of one source. Made for each combination of the
// plan's choices, so that a plain shift does no more per line than it must.
// The text is the source copied in runs: each run ends where a shifted line's
// coordinates begin, and the next starts after them.
template <bool Area, bool WholeMap> class LineWalk {
public:
    LineWalk(std::string_view source, const ShiftPlan& plan, ShiftResult& result) noexcept
        : source_(source)
        , separator_(plan.separator())
        , result_(result)
        , shifter_(plan)
        , copied_(source.data())
    {
    }

    void run()
    {
        LineReader reader(source_);
        std::string_view last;
        for (std::string_view line; reader.next(line);) {
            last = line;
            if (!step(line))
                break;
        }
        finish(last);
    }

private:
    // False when the line fails.
    bool step(std::string_view line)
    {
        const std::size_t index = result_.lines++;
        const std::optional<Command> command = commands::command_of<WholeMap>(line);
        if (!command)
            return true;
        if (WholeMap && command->kind == Kind::area_point)
            return move(line, *command, index, xz);
        return move(line, *command, index, xyz);
    }

    // Shifts the coordinates of a command's line for the axes given.
    template <std::size_t Count>
    bool move(std::string_view line, const Command& command, std::size_t index,
        const std::array<std::size_t, Count>& axes)
    {
        const Outcome outcome = shifter_.template shift<Area>(line.substr(command.start), source_, axes);
        if (outcome == Outcome::failed) {
            result_.failure = shifter_.take_failure(index);
            return false;
        }
        if (outcome == Outcome::outside) {
            if (command.kind == Kind::position)
                ++result_.position_lines_outside;
            return true;
        }
        append_run(line.data() + command.start);
        shifter_.append_values(result_.text, axes);
        copied_ = line.data() + line.size();
        ++(result_.*shifted_count[static_cast<std::size_t>(command.kind)]);
        return true;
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
        const std::optional<Command> last = commands::command_of<WholeMap>(last_line);
        result_.working_text = last ? comma_text(last_line.substr(last->start)) : std::string(last_line);
        result_.echo_x = echo_text(shifter_.echoes()[0], separator_);
        result_.echo_y = echo_text(shifter_.echoes()[1], separator_);
        result_.echo_z = echo_text(shifter_.echoes()[2], separator_);
    }

    std::string_view source_;
    char separator_; // the echoes'
    ShiftResult& result_;
    Shifter shifter_;
    const char* copied_;
};

template <bool Area, bool WholeMap>
void walk(std::string_view source, const ShiftPlan& plan, ShiftResult& result)
{
    LineWalk<Area, WholeMap>(source, plan, result).run();
}

} // namespace

ShiftRequest shift_request(
    std::span<const std::string> offsets, std::span<const std::string> corners, bool whole_map)
{
    ShiftRequest request{{offsets[0], offsets[1], offsets[2]}, std::nullopt, whole_map};
    if (!corners.empty())
        request.area = AreaTexts{corners[0], corners[1], corners[2], corners[3]};
    return request;
}

ShiftPlan::ShiftPlan(const ShiftRequest& request, char separator)
    : separator_(separator)
    , whole_map_(request.whole_map)
    , offsets_{given(request.offsets.x, separator), given(request.offsets.y, separator),
          given(request.offsets.z, separator)}
{
    if (!request.area)
        return;
    const AreaTexts& texts = *request.area;
    Area& area = area_.emplace(Area{{given(texts.x1, separator), given(texts.z1, separator),
        given(texts.x2, separator), given(texts.z2, separator)}});
    const auto bad
        = std::find_if(area.bounds.begin(), area.bounds.end(), [](const Given& g) { return !g.read.ok; });
    if (bad != area.bounds.end()) {
        area.bad = bad - area.bounds.begin();
        return;
    }
    std::tie(area.min_x, area.max_x) = std::minmax(area.bounds[0].read.value, area.bounds[2].read.value);
    std::tie(area.min_z, area.max_z) = std::minmax(area.bounds[1].read.value, area.bounds[3].read.value);
}

ShiftResult shift_positions(std::string_view source, const ShiftPlan& plan)
{
    ShiftResult result;
    if (source.empty())
        return result;
    const ExtendedPrecision precision;
    result.text.reserve(source.size() + source.size() / 8 + crlf.size());
    if (plan.has_area())
        (plan.whole_map() ? walk<true, true> : walk<true, false>)(source, plan, result);
    else
        (plan.whole_map() ? walk<false, true> : walk<false, false>)(source, plan, result);
    return result;
}

ShiftResult shift_positions(std::string_view source, const OffsetTexts& offsets, char separator)
{
    return shift_positions(source, ShiftPlan(ShiftRequest{offsets, std::nullopt, false}, separator));
}

} // namespace kelvadrin
