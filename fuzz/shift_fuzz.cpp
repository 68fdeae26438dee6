// Shifting a script. Input: a flags byte, then the three offsets each ended by
// LF, then with an area its four bounds (x1, z1, x2, z2) each ended by LF,
// then the source. Flags: bit 0 picks the separator ("." or ","), bit 1
// replaces the offsets by zeros, bit 2 moves the whole map, bit 3 gives an
// area. So "2" + "\n\n\n" + script shifts by nothing.
#include "check.h"

#include "lines.h"
#include "number_read.h"
#include "number_write.h"
#include "shift.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace kelvadrin;
using kelvadrin::fuzz::check;

namespace {

struct Input {
    char separator = '.';
    bool zero = false;
    bool whole_map = false;
    std::array<std::string_view, 3> offsets;
    std::optional<std::array<std::string_view, 4>> bounds;
    std::string_view source;
};

// The texts up to the next LF, one for each of `texts`.
template <std::size_t Count>
void take_lines(std::string_view& data, std::array<std::string_view, Count>& texts)
{
    for (std::string_view& text : texts) {
        const std::size_t end = data.find('\n');
        text = data.substr(0, end);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    }
}

Input split_input(std::string_view data)
{
    Input input;
    input.separator = (data[0] & 1) != 0 ? ',' : '.';
    input.zero = (data[0] & 2) != 0;
    input.whole_map = (data[0] & 4) != 0;
    const bool area = (data[0] & 8) != 0;
    data.remove_prefix(1);
    take_lines(data, input.offsets);
    if (area)
        take_lines(data, input.bounds.emplace());
    input.source = data;
    return input;
}

std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    LineReader reader(text);
    for (std::string_view line; reader.next(line);)
        lines.push_back(line);
    return lines;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) noexcept
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

constexpr std::size_t none = std::string_view::npos;

// A line the shift moves: where its argument begins, how many coordinates it
// has, and which of the kinds it is (0 position, 1 area point, 2 sound, 3 a
// variable's declaration).
struct Moved {
    std::size_t start;
    std::size_t count;
    std::size_t kind;
};

std::string lower_case(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return lower;
}

// An argument that names a variable: a letter or "_" first, and no "/".
bool is_name(std::string_view argument)
{
    if (argument.empty() || argument.find('/') != none)
        return false;
    const char letter = argument.front();
    return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') || letter == '_';
}

// What moves besides the positions: the combat area only with the whole map
// and never within an area, the sounds with the whole map or within an area.
struct Moving {
    bool area_points = false;
    bool sounds = false;
};

// A command line, its argument coordinates or a name. Written apart from the
// shifter, by words, so the two can disagree.
std::optional<Moved> command_line(std::string_view line, Moving moving)
{
    const std::size_t word = line.find_first_not_of(" \t");
    if (word == none)
        return std::nullopt;
    const std::size_t word_end = std::min(line.find_first_of(" \t", word), line.size());
    const std::string_view first = line.substr(word, word_end - word);
    Moved moved{0, 3, 0};
    if (equals_ignoring_case(first, "Object.absolutePosition"))
        moved.kind = 0;
    else if (moving.area_points && equals_ignoring_case(first, "CombatArea.addAreaPoint"))
        moved = {0, 2, 1};
    else if (moving.sounds && equals_ignoring_case(first, "ObjectTemplate.position"))
        moved.kind = 2;
    else
        return std::nullopt;
    moved.start = std::min(line.find_first_not_of(" \t", word_end), line.size());
    return moved;
}

// A declaration's value with no number to move: nothing, or names joined by
// "/" ("v_base", "a / b"), each part starting with a letter or "_" if with
// anything.
bool holds_no_number(std::string_view value)
{
    for (std::size_t start = 0;;) {
        const std::size_t slash = value.find('/', start);
        const std::string_view part = value.substr(start, slash == none ? none : slash - start);
        const std::size_t first = part.find_first_not_of(" \t");
        if (first != none && !is_name(part.substr(first, 1)))
            return false;
        if (slash == none)
            return true;
        start = slash + 1;
    }
}

// The names the commands use instead of coordinates, in lower case, with the
// coordinates they read; 0 when some read three and others two.
using Names = std::map<std::string, std::size_t>;

// The name, in lower case, that a line of a kind with coordinates which does
// not move (a rotation; a sound or an area point where they stay) uses.
std::optional<std::string> staying_name(std::string_view line, Moving moving)
{
    const std::size_t word = line.find_first_not_of(" \t");
    if (word == none)
        return std::nullopt;
    const std::size_t word_end = std::min(line.find_first_of(" \t", word), line.size());
    const std::string_view first = line.substr(word, word_end - word);
    if (!equals_ignoring_case(first, "Object.rotation")
        && (moving.sounds || !equals_ignoring_case(first, "ObjectTemplate.position"))
        && (moving.area_points || !equals_ignoring_case(first, "CombatArea.addAreaPoint")))
        return std::nullopt;
    std::string_view name = line.substr(std::min(line.find_first_not_of(" \t", word_end), line.size()));
    if (!is_name(name))
        return std::nullopt;
    return lower_case(name.substr(0, name.find_last_not_of(" \t") + 1));
}

// A variable that a line which does not move uses too stays, as 0 does.
Names used_names(const std::vector<std::string_view>& source, Moving moving)
{
    Names names;
    for (const std::string_view line : source) {
        const std::optional<Moved> command = command_line(line, moving);
        if (!command || !is_name(line.substr(command->start)))
            continue;
        std::string_view name = line.substr(command->start);
        name = name.substr(0, name.find_last_not_of(" \t") + 1);
        const auto [at, added] = names.emplace(lower_case(name), command->count);
        if (!added && at->second != command->count)
            at->second = 0;
    }
    for (const std::string_view line : source) {
        if (const std::optional<std::string> name = staying_name(line, moving)) {
            if (const auto at = names.find(*name); at != names.end())
                at->second = 0;
        }
    }
    return names;
}

// "var NAME = VALUE" or "const NAME = VALUE" of a name the commands use, with
// a value that is not a name.
std::optional<Moved> declared_line(std::string_view line, const Names& names)
{
    const std::size_t word = line.find_first_not_of(" \t");
    if (word == none)
        return std::nullopt;
    const std::size_t word_end = std::min(line.find_first_of(" \t", word), line.size());
    const std::string keyword = lower_case(line.substr(word, word_end - word));
    const std::size_t name = line.find_first_not_of(" \t", word_end);
    if ((keyword != "var" && keyword != "const") || name == none || line[name] == '=')
        return std::nullopt;
    const std::size_t name_end = std::min(line.find_first_of(" \t=", name), line.size());
    const auto used = names.find(lower_case(line.substr(name, name_end - name)));
    const std::size_t equals = line.find_first_not_of(" \t", name_end);
    if (used == names.end() || used->second == 0 || equals == none || line[equals] != '=')
        return std::nullopt;
    const std::size_t value = std::min(line.find_first_not_of(" \t", equals + 1), line.size());
    if (holds_no_number(line.substr(value)))
        return std::nullopt;
    return Moved{value, used->second, 3};
}

std::optional<Moved> moved_line(std::string_view line, const Names& names, Moving moving)
{
    if (const std::optional<Moved> command = command_line(line, moving))
        return is_name(line.substr(command->start)) ? std::nullopt : command;
    return declared_line(line, names);
}

// Split at the first count - 1 "/"; the last part keeps any further ones.
std::vector<std::string> split(std::string_view text, std::size_t count)
{
    std::vector<std::string> parts(count);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t slash = text.find('/');
        parts[i] = text.substr(0, slash);
        text.remove_prefix(slash == none ? text.size() : slash + 1);
    }
    parts.back() = text;
    return parts;
}

// A coordinate's value as read from the file, with "." or ",".
NumberRead coordinate(std::string text)
{
    std::replace(text.begin(), text.end(), '.', ',');
    return read_number(text, ',');
}

// A coordinate as a zero shift must write it: read, stored, written with ".".
std::string unshifted(const std::string& text)
{
    const NumberRead read = coordinate(text);
    double value = 0;
    check(read.ok && store_double(read.value, value), "a rewritten coordinate was a number", text);
    return write_number(value, '.');
}

// Whether the first and last coordinates lie within the bounds, all numbers.
bool inside(const std::vector<std::string>& parts, const std::array<NumberRead, 4>& bounds)
{
    const Extended x = coordinate(parts.front()).value;
    const Extended z = coordinate(parts.back()).value;
    return std::min(bounds[0].value, bounds[2].value) <= x && x <= std::max(bounds[0].value, bounds[2].value)
        && std::min(bounds[1].value, bounds[3].value) <= z && z <= std::max(bounds[1].value, bounds[3].value);
}

void check_rewritten(std::string_view before, std::string_view after, const Moved& moved, bool zero)
{
    const std::size_t start = moved.start;
    check(after.substr(0, start) == before.substr(0, start), "a rewritten line keeps its start", after);
    const auto written = split(after.substr(std::min(start, after.size())), moved.count);
    const auto read = split(before.substr(start), moved.count);
    for (std::size_t i = 0; i < moved.count; ++i) {
        check(written[i].find_first_of(",/") == none, "the coordinates written with \".\"", after);
        const NumberRead value = read_number(written[i], '.');
        double stored = 0;
        check(value.ok && store_double(value.value, stored) && write_number(stored, '.') == written[i],
            "a written coordinate is a number as written", after);
        if (zero)
            check(written[i] == unshifted(read[i]), "a zero shift writes the value read", after);
    }
}

// The bounds read as the plan reads them; nothing when one is not a number.
std::optional<std::array<NumberRead, 4>> read_bounds(const Input& input)
{
    std::array<NumberRead, 4> bounds;
    for (std::size_t i = 0; i < 4; ++i) {
        bounds[i] = read_number((*input.bounds)[i], input.separator);
        if (!bounds[i].ok)
            return std::nullopt;
    }
    return bounds;
}

// A bound that is not a number stops the first line that would need it.
void check_bad_bound(
    const std::vector<std::string_view>& source, const ShiftResult& result, const Names& names, Moving moving)
{
    const auto first = std::find_if(source.begin(), source.end(),
        [&](std::string_view line) { return moved_line(line, names, moving).has_value(); });
    check(result.failure.has_value() == (first != source.end()), "a bad bound fails at a moved line");
    check(!result.failure || result.failure->line == static_cast<std::size_t>(first - source.begin()),
        "a bad bound fails at the first moved line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Input input = split_input(fuzz::as_text(data, size));
    const auto owned = [](const auto& views) {
        std::array<std::string, std::tuple_size_v<std::decay_t<decltype(views)>>> texts;
        std::copy(views.begin(), views.end(), texts.begin());
        return texts;
    };
    const OffsetTexts offsets = input.zero ? OffsetTexts{"0", "0", "0"} : owned(input.offsets);
    std::optional<CornerTexts> area;
    if (input.bounds)
        area = owned(*input.bounds);
    const ShiftResult result
        = shift_positions(input.source, ShiftPlan(offsets, area, input.whole_map, input.separator));

    const auto source = lines_of(input.source);
    const auto shifted = lines_of(result.text);
    check(shifted.size() == source.size(), "as many lines as the source", result.text);
    check(result.text.empty() || result.text.ends_with(crlf), "every line ends with CR LF", result.text);
    check(result.working_text.has_value() == !source.empty(), "a working text when there are lines");
    const std::size_t stop = result.failure ? result.failure->line : source.size();
    check(stop <= source.size() && (!result.failure || stop < source.size()), "the failure is a line");
    const std::optional<std::array<NumberRead, 4>> bounds = input.bounds ? read_bounds(input) : std::nullopt;
    const Moving moving{input.whole_map && !input.bounds, input.whole_map || input.bounds.has_value()};
    const Names names = used_names(source, moving);
    if (input.bounds && !bounds)
        check_bad_bound(source, result, names, moving);
    std::array<std::size_t, 4> rewritten{};
    std::array<std::size_t, 4> outside{};
    for (std::size_t i = 0; i < source.size(); ++i) {
        const std::optional<Moved> moved = moved_line(source[i], names, moving);
        if (!moved || i >= stop
            || (bounds && !inside(split(source[i].substr(moved->start), moved->count), *bounds))) {
            check(shifted[i] == source[i], "a line not rewritten comes back unchanged", source[i]);
            outside[moved ? moved->kind : 0] += moved && i < stop ? 1 : 0;
            continue;
        }
        ++rewritten[moved->kind];
        check_rewritten(source[i], shifted[i], *moved, input.zero);
    }
    check(rewritten[0] == result.counts.shifted_lines, "every position line before the failure is rewritten");
    check(rewritten[1] == result.counts.shifted_area_points,
        "every area point before the failure is rewritten");
    check(
        rewritten[2] == result.counts.shifted_sound_positions, "every sound before the failure is rewritten");
    check(rewritten[3] == result.counts.shifted_declarations,
        "every declaration before the failure is rewritten");
    check(outside[0] == result.counts.position_lines_outside, "the position lines outside are counted");
    check(outside[3] == result.counts.declarations_outside, "the declarations outside are counted");
    if (result.failure) {
        check(moved_line(source[stop], names, moving).has_value(), "only a moved line fails", source[stop]);
    }
    if (rewritten[0] + rewritten[1] + rewritten[2] + rewritten[3] == 0)
        check(result.text == copy_lines(input.source), "without rewrites the text is a copy", result.text);
    return 0;
}
