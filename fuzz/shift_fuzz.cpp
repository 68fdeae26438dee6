// Shifting a script. Input: a flags byte, then the three offsets each ended by
// LF, then the source. Flags: bit 0 picks the separator ("." or ","), bit 1
// replaces the offsets by zeros. So "2" + "\n\n\n" + script shifts by nothing.
#include "check.h"

#include "lines.h"
#include "number_read.h"
#include "number_write.h"
#include "shift.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace kelvadrin;
using kelvadrin::fuzz::check;

namespace {

struct Input {
    char separator = '.';
    bool zero = false;
    std::array<std::string_view, 3> offsets;
    std::string_view source;
};

Input split_input(std::string_view data)
{
    Input input;
    input.separator = (data[0] & 1) != 0 ? ',' : '.';
    input.zero = (data[0] & 2) != 0;
    data.remove_prefix(1);
    for (std::string_view& offset : input.offsets) {
        const std::size_t end = data.find('\n');
        offset = data.substr(0, end);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    }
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

// Where a position line's argument begins; none for other lines. Written
// apart from the shifter, by words, so the two can disagree.
std::size_t argument_start(std::string_view line)
{
    const std::size_t word = line.find_first_not_of(" \t");
    if (word == none)
        return none;
    const std::size_t word_end = std::min(line.find_first_of(" \t", word), line.size());
    if (!equals_ignoring_case(line.substr(word, word_end - word), "Object.absolutePosition"))
        return none;
    const std::size_t start = std::min(line.find_first_not_of(" \t", word_end), line.size());
    const std::string_view argument = line.substr(start);
    if (!argument.empty() && argument.find('/') == none) {
        const char first = argument.front();
        if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_')
            return none;
    }
    return start;
}

// The first two "/" split; the third part keeps any further ones.
std::array<std::string, 3> split3(std::string_view text)
{
    std::array<std::string, 3> parts;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t slash = text.find('/');
        parts[i] = text.substr(0, slash);
        text.remove_prefix(slash == none ? text.size() : slash + 1);
    }
    parts[2] = text;
    return parts;
}

// A coordinate as a zero shift must write it: read with "." or ",", stored,
// written with ".".
std::string unshifted(std::string text)
{
    std::replace(text.begin(), text.end(), '.', ',');
    const NumberRead read = read_number(text, ',');
    double value = 0;
    check(read.ok && store_double(read.value, value), "a rewritten coordinate was a number", text);
    return write_number(value, '.');
}

void check_rewritten(std::string_view before, std::string_view after, std::size_t start, bool zero)
{
    check(after.substr(0, start) == before.substr(0, start), "a rewritten line keeps its start", after);
    const auto written = split3(after.substr(std::min(start, after.size())));
    const auto read = split3(before.substr(start));
    for (std::size_t i = 0; i < 3; ++i) {
        check(written[i].find_first_of(",/") == none, "three coordinates written with \".\"", after);
        const NumberRead value = read_number(written[i], '.');
        double stored = 0;
        check(value.ok && store_double(value.value, stored) && write_number(stored, '.') == written[i],
            "a written coordinate is a number as written", after);
        if (zero)
            check(written[i] == unshifted(read[i]), "a zero shift writes the value read", after);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Input input = split_input(fuzz::as_text(data, size));
    const OffsetTexts offsets = input.zero
        ? OffsetTexts{"0", "0", "0"}
        : OffsetTexts{input.offsets[0], input.offsets[1], input.offsets[2]};
    const ShiftResult result = shift_positions(input.source, offsets, input.separator);

    const auto source = lines_of(input.source);
    const auto shifted = lines_of(result.text);
    check(shifted.size() == source.size(), "as many lines as the source", result.text);
    check(result.text.empty() || result.text.ends_with(crlf), "every line ends with CR LF", result.text);
    check(result.working_text.has_value() == !source.empty(), "a working text when there are lines");
    const std::size_t stop = result.failure ? result.failure->line : source.size();
    check(stop <= source.size() && (!result.failure || stop < source.size()), "the failure is a line");
    std::size_t positions = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const std::size_t start = argument_start(source[i]);
        if (start == none || i >= stop) {
            check(shifted[i] == source[i], "a line not rewritten comes back unchanged", source[i]);
            continue;
        }
        ++positions;
        check_rewritten(source[i], shifted[i], start, input.zero);
    }
    check(positions == result.shifted_lines, "every position line before the failure is rewritten");
    if (result.failure)
        check(argument_start(source[stop]) != none, "only a position line fails", source[stop]);
    if (positions == 0)
        check(result.text == copy_lines(input.source), "without rewrites the text is a copy", result.text);
    return 0;
}
