#include "shift.h"

#include "lines.h"
#include "messages.h"
#include "number_read.h"
#include "number_write.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace kelvadrin {
namespace {

constexpr std::string_view keyword = "Object.absolutePosition";

constexpr bool is_blank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

constexpr char ascii_lower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t skip_blanks(std::string_view line, std::size_t at) noexcept
{
    while (at < line.size() && is_blank(line[at]))
        ++at;
    return at;
}

// The keyword in lower case, and for each of its bytes the bit that makes an
// ASCII letter lower case (none for the "."): a byte of a line matches in
// either case once that bit is set in it.
constexpr auto lower_keyword = [] {
    std::array<char, keyword.size()> lower{};
    std::transform(keyword.begin(), keyword.end(), lower.begin(), ascii_lower);
    return lower;
}();
constexpr auto case_bits = [] {
    std::array<char, keyword.size()> bits{};
    std::transform(keyword.begin(), keyword.end(), bits.begin(),
        [](char c) { return ascii_lower(c) >= 'a' && ascii_lower(c) <= 'z' ? '\x20' : '\0'; });
    return bits;
}();

// Eight bytes from `p`, as one number to compare.
std::uint64_t eight_bytes(const char* p) noexcept
{
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Compared eight bytes at a time, the last eight overlapping the ones before:
// nearly every line of a script is tested, and a byte-by-byte loop costs a
// twentieth of the whole shift.
bool starts_with_keyword(std::string_view text) noexcept
{
    static_assert(keyword.size() >= 8);
    if (text.size() < keyword.size())
        return false;
    for (std::size_t at = 0; at < keyword.size(); at += 8) {
        const std::size_t from = std::min(at, keyword.size() - 8);
        if ((eight_bytes(text.data() + from) | eight_bytes(case_bits.data() + from))
            != eight_bytes(lower_keyword.data() + from))
            return false;
    }
    return true;
}

// "Object.absolutePosition v_spawn_pos" refers to a position kept elsewhere.
bool names_a_position(std::string_view argument) noexcept
{
    if (argument.empty())
        return false;
    const char first = ascii_lower(argument.front());
    return ((first >= 'a' && first <= 'z') || first == '_') && argument.find('/') == std::string_view::npos;
}

// Where the coordinates of a position line begin: its first word, after any
// blanks, is the keyword in any ASCII letter case, and the coordinates follow
// the blanks after it. Nothing for other lines and for a named position.
std::optional<std::size_t> coordinates_start(std::string_view line) noexcept
{
    const std::size_t word = skip_blanks(line, 0);
    if (!starts_with_keyword(line.substr(word)))
        return std::nullopt;
    const std::size_t word_end = word + keyword.size();
    if (word_end < line.size() && !is_blank(line[word_end]))
        return std::nullopt; // "Object.absolutePositionX"
    const std::size_t start = skip_blanks(line, word_end);
    if (names_a_position(line.substr(start)))
        return std::nullopt;
    return start;
}

constexpr char point_to_comma(char c) noexcept
{
    return c == '.' ? ',' : c;
}

// The working text of a position line: its coordinates with every "." made ",".
std::string comma_text(std::string_view coordinates)
{
    std::string work(coordinates.size(), '\0');
    std::transform(coordinates.begin(), coordinates.end(), work.begin(), point_to_comma);
    return work;
}

// The coordinates split at their first two "/"; a missing part is empty, at
// the end of the coordinates (still within the line).
std::array<std::string_view, 3> split_coordinates(std::string_view work) noexcept
{
    // "/" is its own byte in the working text too, so the split is the same.
    const std::string_view missing = work.substr(work.size());
    std::array<std::string_view, 3> parts{missing, missing, missing};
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

    // Reads the coordinates of a position line, which lies within `source`,
    // and adds the offsets; returns the failure's message, if any.
    std::optional<std::string> shift(std::string_view coordinates, std::string_view source)
    {
        const auto parts = split_coordinates(coordinates);
        // All three read before any is used: an extended just returned from
        // out of line is slow to load while its store is still pending.
        const std::array<NumberRead, 3> reads{
            read_coordinate(parts[0], source), read_coordinate(parts[1], source), read_coordinate(parts[2], source)};
        for (std::size_t i = 0; i < 3; ++i) {
            if (!reads[i].ok)
                return invalid_number_message(comma_text(parts[i]));
            if (!store_double(reads[i].value, values_[i]))
                return std::string(overflow_message);
            echoes_[i] = values_[i];
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (!offsets_[i].ok)
                return invalid_number_message(offset_texts_[i]);
            if (!store_double(static_cast<Extended>(values_[i]) + offsets_[i].value, values_[i]))
                return std::string(overflow_message);
        }
        return std::nullopt;
    }

    // The shifted coordinates, written with "." and joined by "/".
    void append_values(std::string& out) const
    {
        char buffer[3 * number_room];
        char* p = put_number(buffer, values_[0], '.');
        *p++ = '/';
        p = put_number(p, values_[1], '.');
        *p++ = '/';
        p = put_number(p, values_[2], '.');
        out.append(buffer, p);
    }

    // The last coordinates read, before their offsets.
    const std::array<std::optional<double>, 3>& echoes() const noexcept { return echoes_; }

private:
    std::array<std::string_view, 3> offset_texts_;
    std::array<NumberRead, 3> offsets_;
    std::array<double, 3> values_{};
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
    return shift_positions(source, offsets, separator, std::string());
}

// The text is the source copied in runs: each run ends where a shifted line's
// coordinates begin, and the next starts after them.
ShiftResult shift_positions(
    std::string_view source, const OffsetTexts& offsets, char separator, std::string buffer)
{
    ShiftResult result;
    result.text = std::move(buffer);
    if (source.empty())
        return result;
    const ExtendedPrecision precision;
    result.text.reserve(result.text.size() + source.size() + source.size() / 8 + crlf.size());
    Shifter shifter(offsets, separator);
    const char* copied = source.data();
    std::string_view last_line;
    std::optional<std::size_t> last_start;
    LineReader reader(source);
    for (std::string_view line; reader.next(line);) {
        const std::size_t index = result.lines++;
        last_line = line;
        last_start = coordinates_start(line);
        if (!last_start)
            continue;
        if (auto message = shifter.shift(line.substr(*last_start), source)) {
            result.failure = ShiftFailure{index, std::move(*message)};
            break;
        }
        result.text.append(copied, line.data() + *last_start);
        shifter.append_values(result.text);
        copied = line.data() + line.size();
        ++result.shifted_lines;
    }
    result.text.append(copied, source.data() + source.size());
    if (!source.ends_with(crlf))
        result.text += crlf;
    result.working_text
        = last_start ? comma_text(last_line.substr(*last_start)) : std::string(last_line);
    result.echo_x = echo_text(shifter.echoes()[0], separator);
    result.echo_y = echo_text(shifter.echoes()[1], separator);
    result.echo_z = echo_text(shifter.echoes()[2], separator);
    return result;
}

} // namespace kelvadrin
