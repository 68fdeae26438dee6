// The script commands the program acts on, recognised as a script engine
// would: the first word of a line, after any spaces or tabs, in any ASCII
// letter case. Inline: nearly every line of a script is tested, and the test
// is a good part of what a line costs. For the script index.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace kelvadrin {

// The kinds of lines the program acts on.
// The kinds with coordinates come first.
enum class LineKind : std::uint8_t {
    position, // Object.absolutePosition X/Y/Z
    rotation, // Object.rotation H/P/R
    area_point, // CombatArea.addAreaPoint X/Z
    sound_position, // ObjectTemplate.position X/Y/Z
    declaration, // var NAME = VALUE, const NAME = VALUE
    object_start, // Object.create NAME
};
inline constexpr std::size_t line_kind_count = 6;

// A set of kinds: those an index is asked to hold.
class LineKinds {
public:
    constexpr LineKinds() noexcept = default;
    constexpr LineKinds(std::initializer_list<LineKind> kinds) noexcept
    {
        for (const LineKind kind : kinds)
            bits_ |= bit(kind);
    }

    [[nodiscard]] constexpr bool has(LineKind kind) const noexcept { return (bits_ & bit(kind)) != 0; }
    [[nodiscard]] constexpr bool has_any(LineKinds kinds) const noexcept
    {
        return (bits_ & kinds.bits_) != 0;
    }
    [[nodiscard]] constexpr LineKinds with(LineKind kind) const noexcept
    {
        LineKinds more = *this;
        more.bits_ |= bit(kind);
        return more;
    }
    [[nodiscard]] constexpr LineKinds with(LineKinds kinds) const noexcept
    {
        LineKinds more = *this;
        more.bits_ |= kinds.bits_;
        return more;
    }
    [[nodiscard]] constexpr LineKinds without(LineKinds kinds) const noexcept
    {
        LineKinds fewer = *this;
        fewer.bits_ &= static_cast<std::uint8_t>(~kinds.bits_);
        return fewer;
    }
    friend constexpr bool operator==(LineKinds, LineKinds) noexcept = default;

private:
    static constexpr std::uint8_t bit(LineKind kind) noexcept
    {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(kind));
    }
    std::uint8_t bits_ = 0;
};

// The coordinates a line of the kind reads: an area point has no height.
constexpr std::size_t coordinates_of(LineKind kind) noexcept
{
    return kind == LineKind::area_point ? 2 : 3;
}

namespace commands {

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

// The text without the blanks after it.
inline std::string_view trim_end(std::string_view text) noexcept
{
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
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
// twentieth of the whole shift. Words shorter than eight bytes are compared
// byte by byte.
template <std::size_t Size> class Keyword {
public:
    consteval explicit Keyword(const char (&text)[Size + 1])
    {
        for (std::size_t i = 0; i < Size; ++i) {
            lower_[i] = ascii_lower(text[i]);
            bits_[i] = lower_[i] >= 'a' && lower_[i] <= 'z' ? '\x20' : '\0';
        }
    }

    [[nodiscard]] static constexpr std::size_t size() noexcept { return Size; }

    // Whether `text` starts with the word.
    [[nodiscard]] bool starts(std::string_view text) const noexcept
    {
        if (text.size() < Size)
            return false;
        if constexpr (Size < 8) {
            for (std::size_t i = 0; i < Size; ++i) {
                if ((text[i] | bits_[i]) != lower_[i])
                    return false;
            }
            return true;
        } else {
            // Unrolled: the offsets are known when the word is.
            return [&]<std::size_t... I>(std::index_sequence<I...>)
            {
                return ((matches<std::min(8 * I, Size - 8)>(text.data())) && ...);
            }
            (std::make_index_sequence<(Size + 7) / 8>());
        }
    }

    // Where what follows the word begins when the word stands at `word` in
    // the line and ends there (a blank or the end of the line after it),
    // past the blanks after it; nothing for a longer word
    // ("Object.absolutePositionX") or another word.
    [[nodiscard]] std::optional<std::size_t> argument(std::string_view line, std::size_t word) const noexcept
    {
        if (!starts({line.data() + word, line.size() - word}))
            return std::nullopt;
        const std::size_t word_end = word + Size;
        if (word_end < line.size() && !is_blank(line[word_end]))
            return std::nullopt;
        return skip_blanks(line, word_end);
    }

private:
    template <std::size_t From> [[nodiscard]] bool matches(const char* text) const noexcept
    {
        return (eight_bytes(text + From) | eight_bytes(bits_.data() + From))
            == eight_bytes(lower_.data() + From);
    }

    std::array<char, Size> lower_{};
    std::array<char, Size> bits_{};
};

template <std::size_t N> Keyword(const char (&)[N]) -> Keyword<N - 1>;

inline constexpr Keyword position_word("Object.absolutePosition");
inline constexpr Keyword rotation_word("Object.rotation");
inline constexpr Keyword area_point_word("CombatArea.addAreaPoint");
inline constexpr Keyword sound_position_word("ObjectTemplate.position");
inline constexpr Keyword create_word("Object.create");
inline constexpr Keyword var_word("var");
inline constexpr Keyword const_word("const");

// "Object.absolutePosition v_spawn_pos" refers to a position kept elsewhere.
inline bool names_a_variable(std::string_view argument) noexcept
{
    if (argument.empty())
        return false;
    const char first = ascii_lower(argument.front());
    return ((first >= 'a' && first <= 'z') || first == '_') && argument.find('/') == std::string_view::npos;
}

// A declaration's value that holds no number to move: none at all, or names
// joined by "/" ("v_base", "a/b/c"); blanks around each part aside.
inline bool holds_no_numbers(std::string_view value) noexcept
{
    for (;;) {
        const std::size_t slash = value.find('/');
        const std::string_view part = value.substr(0, slash);
        const std::size_t first = skip_blanks(part, 0);
        if (first < part.size()) {
            const char c = ascii_lower(part[first]);
            if (!((c >= 'a' && c <= 'z') || c == '_'))
                return false;
        }
        if (slash == std::string_view::npos)
            return true;
        value.remove_prefix(slash + 1);
    }
}

// What a line holds, for a line of a kind the program acts on.
struct Command {
    LineKind kind;
    // Where the coordinates begin: for a declaration its value (npos when no
    // "=" follows the name), for an object start its name.
    std::size_t argument;
    // Whether a name stands there instead of numbers: a variable for the
    // commands with coordinates; for a declaration, a value that holds no
    // number (holds_no_numbers).
    bool named;
};

// A declaration's name: after "var" or "const" and the blanks after it, up
// to a blank or "=". Where `after` is just after that word.
inline std::string_view declared_name(std::string_view line, std::size_t after) noexcept
{
    const std::size_t name = skip_blanks(line, after);
    std::size_t name_end = name;
    while (name_end < line.size() && !is_blank(line[name_end]) && line[name_end] != '=')
        ++name_end;
    return line.substr(name, name_end - name);
}

// The declaration "var NAME = VALUE" or "const NAME = VALUE" whose word
// stands at `word`; nothing without a name.
inline std::optional<Command> declaration_at(std::string_view line, std::size_t word) noexcept
{
    std::optional<std::size_t> after = var_word.argument(line, word);
    if (!after)
        after = const_word.argument(line, word);
    if (!after)
        return std::nullopt;
    const std::string_view name = declared_name(line, *after);
    if (name.empty())
        return std::nullopt;
    const std::size_t equals = skip_blanks(line, static_cast<std::size_t>(name.end() - line.begin()));
    if (equals >= line.size() || line[equals] != '=')
        return Command{LineKind::declaration, std::string_view::npos, false};
    const std::size_t value = skip_blanks(line, equals + 1);
    return Command{LineKind::declaration, value, holds_no_numbers(line.substr(value))};
}

// The command of a line, of the kinds asked for; nothing for other lines.
// The first letter of the word picks the words to compare.
inline std::optional<Command> command_of(std::string_view line, LineKinds kinds) noexcept
{
    const std::size_t word = skip_blanks(line, 0);
    if (word == line.size())
        return std::nullopt;
    // The argument lies within the line: no check of where it begins.
    const auto with_coordinates = [&](LineKind kind, std::size_t argument) {
        return Command{kind, argument, names_a_variable({line.data() + argument, line.size() - argument})};
    };
    switch (ascii_lower(line[word])) {
    case 'o':
        // The words differ in their eighth letter ("Object.absolutePosition",
        // "Object.rotation", "Object.create", "ObjectTemplate.position"), so a
        // line is compared with one word at most.
        if (line.size() - word < 8)
            return std::nullopt;
        switch (ascii_lower(line[word + 7])) {
        case 'a':
            if (kinds.has(LineKind::position)) {
                if (const auto argument = position_word.argument(line, word))
                    return with_coordinates(LineKind::position, *argument);
            }
            return std::nullopt;
        case 'r':
            if (kinds.has(LineKind::rotation)) {
                if (const auto argument = rotation_word.argument(line, word))
                    return with_coordinates(LineKind::rotation, *argument);
            }
            return std::nullopt;
        case 'e':
            if (kinds.has(LineKind::sound_position)) {
                if (const auto argument = sound_position_word.argument(line, word))
                    return with_coordinates(LineKind::sound_position, *argument);
            }
            return std::nullopt;
        case 'c':
            if (kinds.has(LineKind::object_start)) {
                if (const auto argument = create_word.argument(line, word))
                    return Command{LineKind::object_start, *argument, false};
            }
            return std::nullopt;
        default:
            return std::nullopt;
        }
    case 'c':
        if (kinds.has(LineKind::area_point)) {
            if (const auto argument = area_point_word.argument(line, word))
                return with_coordinates(LineKind::area_point, *argument);
        }
        [[fallthrough]];
    case 'v':
        return kinds.has(LineKind::declaration) ? declaration_at(line, word) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// Finds the "/" of a line's coordinates. Those among the first 32 bytes
// are found at once, by comparing 16 bytes at a time (the second 16
// overlapping the first in a shorter text): a search by
// std::string_view::find, a call, costs as much as reading a coordinate's
// text. Beyond them, and in a text shorter than 16 bytes, find searches.
class Slashes {
public:
    explicit Slashes(std::string_view text) noexcept
        : text_(text)
    {
#if defined(__SSE2__) || defined(_M_X64)
        if (text.size() >= 16) {
            const std::size_t second = std::min<std::size_t>(16, text.size() - 16);
            known_ = std::min<std::size_t>(32, text.size());
            mask_ = slashes_at(0) | slashes_at(second) << second;
        }
#endif
    }

    // The first "/" at or after `from`, npos without one.
    [[nodiscard]] std::size_t find(std::size_t from) const noexcept
    {
        if (from < known_) {
            if (const std::uint32_t found = mask_ >> from; found != 0)
                return from + static_cast<std::size_t>(std::countr_zero(found));
            if (known_ == text_.size())
                return std::string_view::npos;
            from = known_;
        }
        return text_.find('/', from);
    }

private:
#if defined(__SSE2__) || defined(_M_X64)
    // A bit for each "/" among the 16 bytes at `at`.
    [[nodiscard]] std::uint32_t slashes_at(std::size_t at) const noexcept
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + at));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/'))));
    }
#endif

    std::string_view text_;
    std::size_t known_ = 0; // the bytes whose "/" the mask holds
    std::uint32_t mask_ = 0;
};

// The coordinates split at their first Count - 1 "/"; the last part keeps
// any further ones, and a missing part is empty, at the end of the
// coordinates (still within the line).
template <std::size_t Count>
inline std::array<std::string_view, Count> split_coordinates(std::string_view coordinates) noexcept
{
    // The parts from `begin`, which lies within the coordinates, to `end`.
    const auto part = [&](std::size_t begin, std::size_t end) {
        return std::string_view(coordinates.data() + begin, end - begin);
    };
    std::array<std::string_view, Count> parts;
    parts.fill(part(coordinates.size(), coordinates.size()));
    const Slashes slashes(coordinates);
    std::size_t begin = 0;
    for (std::size_t i = 0; i + 1 < Count; ++i) {
        const std::size_t slash = slashes.find(begin);
        if (slash == std::string_view::npos) {
            parts[i] = part(begin, coordinates.size());
            return parts;
        }
        parts[i] = part(begin, slash);
        begin = slash + 1;
    }
    parts[Count - 1] = part(begin, coordinates.size());
    return parts;
}

} // namespace commands
} // namespace kelvadrin
