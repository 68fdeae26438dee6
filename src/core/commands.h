// The script commands the shift rewrites, recognised as a script engine would:
// the first word of a line, after any spaces or tabs, in any ASCII letter
// case. Inline: nearly every line of a script is tested, and the test is a
// good part of what a line costs. For the shift only.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace kelvadrin::commands {

enum class Kind : unsigned char {
    position, // Object.absolutePosition X/Y/Z
    area_point, // CombatArea.addAreaPoint X/Z
    sound_position, // ObjectTemplate.position X/Y/Z
};

struct Command {
    Kind kind;
    std::size_t start; // where the coordinates begin in the line
    bool named; // a variable stands there instead ("Object.absolutePosition v_spawn_pos")
};

// The coordinates a command reads: an area point has no height.
constexpr std::size_t coordinates_of(Kind kind) noexcept
{
    return kind == Kind::area_point ? 2 : 3;
}

constexpr bool is_blank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

constexpr char ascii_lower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::size_t skip_blanks(std::string_view line, std::size_t at) noexcept
{
    while (at < line.size() && is_blank(line[at]))
        ++at;
    return at;
}

// Eight bytes from `p`, as one number to compare.
inline std::uint64_t eight_bytes(const char* p) noexcept
{
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// A command word in lower case, and for each of its bytes the bit that makes
// an ASCII letter lower case (none for the "."): a byte of a line matches in
// either case once that bit is set in it. Compared eight bytes at a time, the
// last eight overlapping the ones before: a byte-by-byte loop costs a
// twentieth of the whole shift.
template <std::size_t Size> class Keyword {
public:
    static_assert(Size >= 8);

    consteval explicit Keyword(const char (&text)[Size + 1])
    {
        for (std::size_t i = 0; i < Size; ++i) {
            lower_[i] = ascii_lower(text[i]);
            bits_[i] = lower_[i] >= 'a' && lower_[i] <= 'z' ? '\x20' : '\0';
        }
    }

    [[nodiscard]] static constexpr std::size_t size() noexcept { return Size; }

    [[nodiscard]] bool starts(std::string_view text) const noexcept
    {
        if (text.size() < Size)
            return false;
        for (std::size_t at = 0; at < Size; at += 8) {
            const std::size_t from = std::min(at, Size - 8);
            if ((eight_bytes(text.data() + from) | eight_bytes(bits_.data() + from))
                != eight_bytes(lower_.data() + from))
                return false;
        }
        return true;
    }

private:
    std::array<char, Size> lower_{};
    std::array<char, Size> bits_{};
};

template <std::size_t N> Keyword(const char (&)[N]) -> Keyword<N - 1>;

inline constexpr Keyword position_word("Object.absolutePosition");
inline constexpr Keyword area_point_word("CombatArea.addAreaPoint");
inline constexpr Keyword sound_position_word("ObjectTemplate.position");

// "Object.absolutePosition v_spawn_pos" refers to a position kept elsewhere.
inline bool names_a_variable(std::string_view argument) noexcept
{
    if (argument.empty())
        return false;
    const char first = ascii_lower(argument.front());
    return ((first >= 'a' && first <= 'z') || first == '_') && argument.find('/') == std::string_view::npos;
}

// Where the coordinates begin once a command word of `size` bytes stands at
// `word`: the word ends there, and the coordinates follow the blanks after it.
// Nothing for a longer word ("Object.absolutePositionX").
inline std::optional<std::size_t> argument_after(
    std::string_view line, std::size_t word, std::size_t size) noexcept
{
    const std::size_t word_end = word + size;
    if (word_end < line.size() && !is_blank(line[word_end]))
        return std::nullopt;
    return skip_blanks(line, word_end);
}

// The command a line holds: a position line's, or with WholeMap any of the
// three kinds, its argument a variable or not; nothing for other lines.
template <bool WholeMap> inline std::optional<Command> command_of(std::string_view line) noexcept
{
    static_assert(
        area_point_word.size() == position_word.size() && sound_position_word.size() == position_word.size(),
        "the three words are one length, so one test of where a word ends serves them all");
    const std::size_t word = skip_blanks(line, 0);
    const std::string_view rest = line.substr(word);
    Kind kind{};
    if (position_word.starts(rest))
        kind = Kind::position;
    else if (WholeMap && area_point_word.starts(rest))
        kind = Kind::area_point;
    else if (WholeMap && sound_position_word.starts(rest))
        kind = Kind::sound_position;
    else
        return std::nullopt;
    const std::optional<std::size_t> start = argument_after(line, word, position_word.size());
    if (!start)
        return std::nullopt;
    return Command{kind, *start, names_a_variable(line.substr(*start))};
}

// The variable a command's argument names: the argument without the blanks after it.
inline std::string_view variable_name(std::string_view argument) noexcept
{
    while (!argument.empty() && is_blank(argument.back()))
        argument.remove_suffix(1);
    return argument;
}

// "var NAME = VALUE" or "const NAME = VALUE".
struct Declaration {
    std::string_view name;
    std::size_t value; // where the value begins in the line; npos when no "=" follows the name
};

// Whether `line` holds the short word `lower` at `at`, in any letter case,
// with a blank after it.
inline bool word_at(std::string_view line, std::size_t at, std::string_view lower) noexcept
{
    if (line.size() - at <= lower.size() || !is_blank(line[at + lower.size()]))
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (ascii_lower(line[at + i]) != lower[i])
            return false;
    }
    return true;
}

// The declaration a line holds: "var" or "const" as its first word, after any
// blanks and in any ASCII letter case, then the name (up to a blank or "="),
// and, when "=" follows, the value after the blanks. Nothing for other lines.
inline std::optional<Declaration> declaration_of(std::string_view line) noexcept
{
    const std::size_t word = skip_blanks(line, 0);
    std::size_t after = 0;
    if (word_at(line, word, "var"))
        after = word + 3;
    else if (word_at(line, word, "const"))
        after = word + 5;
    else
        return std::nullopt;
    const std::size_t name = skip_blanks(line, after);
    std::size_t name_end = name;
    while (name_end < line.size() && !is_blank(line[name_end]) && line[name_end] != '=')
        ++name_end;
    if (name_end == name)
        return std::nullopt;
    Declaration declaration{line.substr(name, name_end - name), std::string_view::npos};
    const std::size_t equals = skip_blanks(line, name_end);
    if (equals < line.size() && line[equals] == '=')
        declaration.value = skip_blanks(line, equals + 1);
    return declaration;
}

// The coordinates split at their first Count - 1 "/"; the last part keeps
// any further ones, and a missing part is empty, at the end of the
// coordinates (still within the line).
template <std::size_t Count>
inline std::array<std::string_view, Count> split_coordinates(std::string_view coordinates) noexcept
{
    const std::string_view missing = coordinates.substr(coordinates.size());
    std::array<std::string_view, Count> parts;
    parts.fill(missing);
    for (std::size_t i = 0; i + 1 < Count; ++i) {
        const std::size_t slash = coordinates.find('/');
        if (slash == std::string_view::npos) {
            parts[i] = coordinates;
            return parts;
        }
        parts[i] = coordinates.substr(0, slash);
        coordinates.remove_prefix(slash + 1);
    }
    parts[Count - 1] = coordinates;
    return parts;
}

} // namespace kelvadrin::commands
