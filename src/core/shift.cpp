#include "shift.h"

#include "lines.h"
#include "messages.h"
#include "number.h"

#include <algorithm>
#include <array>

namespace kelvadrin {
namespace {

constexpr std::string_view keyword = "Object.absolutePosition";
constexpr std::size_t not_a_position = std::string_view::npos;

constexpr bool is_blank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

constexpr char ascii_lower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) noexcept
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

// "Object.absolutePosition v_spawn_pos" refers to a position kept elsewhere.
bool names_a_position(std::string_view argument) noexcept
{
    if (argument.empty() || argument.find('/') != std::string_view::npos)
        return false;
    const char first = ascii_lower(argument.front());
    return (first >= 'a' && first <= 'z') || first == '_';
}

// Where the coordinates of a position line begin; not_a_position for any other line.
std::size_t coordinates_start(std::string_view line) noexcept
{
    std::size_t at = 0;
    while (at < line.size() && is_blank(line[at]))
        ++at;
    if (!equals_ignoring_case(line.substr(at, keyword.size()), keyword))
        return not_a_position;
    at += keyword.size();
    if (at < line.size() && !is_blank(line[at]))
        return not_a_position;
    while (at < line.size() && is_blank(line[at]))
        ++at;
    return names_a_position(line.substr(at)) ? not_a_position : at;
}

// The working text of a position line: its coordinates with every "." made ",".
void comma_pass(std::string_view coordinates, std::string& work)
{
    work.assign(coordinates);
    std::replace(work.begin(), work.end(), '.', ',');
}

// The working text split at its first two "/"; a missing part is empty.
std::array<std::string_view, 3> split_coordinates(std::string_view work) noexcept
{
    std::array<std::string_view, 3> parts{};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t slash = work.find('/');
        if (slash == std::string_view::npos) {
            parts[i] = work;
            return parts;
        }
        parts[i] = work.substr(0, slash);
        work.remove_prefix(slash + 1);
    }
    parts[2] = work;
    return parts;
}

class Shifter {
public:
    Shifter(const OffsetTexts& offsets, char separator)
        : offset_texts_{offsets.x, offsets.y, offsets.z}
        , offsets_{read_number(offsets.x, separator), read_number(offsets.y, separator),
              read_number(offsets.z, separator)}
    {
    }

    // Appends the rewritten line to `out`, or returns the failure's message
    // with `out` as it was. `work` receives the line's working text.
    std::optional<std::string> rewrite(
        std::string_view line, std::size_t start, std::string& work, std::string& out)
    {
        comma_pass(line.substr(start), work);
        const auto parts = split_coordinates(work);
        std::array<double, 3> values{};
        for (std::size_t i = 0; i < 3; ++i) {
            if (auto failure = read_coordinate(parts[i], values[i]))
                return failure;
            echoes_[i] = values[i];
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (!offsets_[i].ok)
                return invalid_number_message(offset_texts_[i]);
            if (!store_double(static_cast<Extended>(values[i]) + offsets_[i].value, values[i]))
                return std::string(overflow_message);
        }
        out.append(line, 0, start);
        for (std::size_t i = 0; i < 3; ++i) {
            if (i > 0)
                out += '/';
            append_number(out, values[i], '.');
        }
        return std::nullopt;
    }

    // The last coordinates read, before their offsets.
    const std::array<std::optional<double>, 3>& echoes() const noexcept { return echoes_; }

private:
    static std::optional<std::string> read_coordinate(std::string_view text, double& value)
    {
        const NumberRead read = read_number(text, ',');
        if (!read.ok)
            return invalid_number_message(text);
        if (!store_double(read.value, value))
            return std::string(overflow_message);
        return std::nullopt;
    }

    std::array<std::string_view, 3> offset_texts_;
    std::array<NumberRead, 3> offsets_;
    std::array<std::optional<double>, 3> echoes_;
};

std::optional<std::string> echo_text(const std::optional<double>& value, char separator)
{
    if (!value)
        return std::nullopt;
    return write_number(*value, separator);
}

} // namespace

ShiftResult shift_positions(std::string_view source, const OffsetTexts& offsets, char separator)
{
    ShiftResult result;
    result.text.reserve(source.size() + source.size() / 8 + crlf.size());
    Shifter shifter(offsets, separator);
    std::string work;
    std::string_view last_line;
    bool last_was_position = false;
    std::size_t index = 0;
    LineReader reader(source);
    for (std::string_view line; reader.next(line); ++index, result.text += crlf) {
        if (result.failure) {
            result.text += line;
            continue;
        }
        const std::size_t start = coordinates_start(line);
        last_line = line;
        last_was_position = start != not_a_position;
        if (!last_was_position) {
            result.text += line;
        } else if (auto message = shifter.rewrite(line, start, work, result.text)) {
            result.failure = ShiftFailure{index, std::move(*message)};
            result.text += line;
        } else {
            ++result.shifted_lines;
        }
    }
    if (index > 0)
        result.working_text = last_was_position ? work : std::string(last_line);
    result.echo_x = echo_text(shifter.echoes()[0], separator);
    result.echo_y = echo_text(shifter.echoes()[1], separator);
    result.echo_z = echo_text(shifter.echoes()[2], separator);
    return result;
}

} // namespace kelvadrin
