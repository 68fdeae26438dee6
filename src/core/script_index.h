// A script read once: a record for each line of the kinds the program acts
// on, with where its coordinates stand and what they read as. The shift, the
// map and the tool all read it, so what the map shows is what "Start" moves.
#pragma once

#include "commands.h"
#include "extended.h"
#include "lines.h"
#include "variables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace kelvadrin {

inline constexpr std::uint32_t no_object = std::numeric_limits<std::uint32_t>::max();

// One line of a kind the index was asked to hold.
struct IndexedLine {
    IndexedLine() noexcept
        : values{}
    {
    }
    // For the index, which reads the coordinates (or clears them) next: a
    // script has many lines, and each is made once.
    IndexedLine(std::size_t line_, std::size_t begin_, std::size_t argument_, std::size_t end_,
        std::uint32_t object_, LineKind kind_, bool named_) noexcept
        : line(line_)
        , begin(begin_)
        , argument(argument_)
        , end(end_)
        , object(object_)
        , kind(kind_)
        , named(named_)
    {
    }

    // The coordinates as read (x, y, z; an area point's x and z first and
    // second; a rotation's heading, pitch and roll), where `read` has their
    // bit. A declaration's value is read only once its uses say how
    // (read_declaration), and a line that names a variable reads none.
    std::array<Extended, 3> values; // NOLINT(cppcoreguidelines-pro-type-member-init): see the constructors
    std::size_t line = 0; // zero-based
    std::size_t begin = 0; // where the line begins in the text
    // Where the coordinates begin (a declaration's value, npos without "=";
    // an object start's name) and where the line ends, before its break.
    std::size_t argument = 0;
    std::size_t end = 0;
    std::uint32_t object = no_object; // the index's object_start line it follows
    LineKind kind = LineKind::position;
    std::uint8_t read = 0; // a bit for each coordinate that is a number
    bool named = false; // a variable stands where the coordinates would (for a declaration: as its value)

    [[nodiscard]] bool read_all(std::size_t count) const noexcept { return read == (1U << count) - 1; }
};

class ScriptIndex {
public:
    // Texts larger than this are read in pieces of about this size, one per
    // processor at a time.
    static constexpr std::size_t piece_size = std::size_t{1} << 20;

    // The lines of `text` of the kinds asked for, in line order, and the
    // positions held in variables resolved over the whole text. The text
    // outlives the index. Declarations are held only when asked for, and
    // then the lines that name a variable are its uses.
    ScriptIndex(std::string_view text, LineKinds kinds, LineBreaks breaks = LineBreaks::crlf_only);

    // An index of no text yet, for read_piece.
    ScriptIndex(LineKinds kinds, LineBreaks breaks) noexcept;

    // Reads `text` on this thread in place of what the index held, keeping
    // its memory for the next: for a piece of a text, read on its own, its
    // lines counted from zero. The variables are left for the caller to
    // resolve over all the pieces.
    void read_piece(std::string_view text);

    [[nodiscard]] std::string_view text() const noexcept { return text_; }
    [[nodiscard]] LineBreaks breaks() const noexcept { return breaks_; }
    [[nodiscard]] LineKinds kinds() const noexcept { return kinds_; }
    // Whether, with LineBreaks::any, a line ends in a lone CR or LF.
    [[nodiscard]] bool lone_breaks() const noexcept { return lone_breaks_; }
    [[nodiscard]] const std::vector<IndexedLine>& lines() const noexcept { return lines_; }
    // The object_start lines.
    [[nodiscard]] const std::vector<IndexedLine>& objects() const noexcept { return objects_; }
    // How many lines the text has, as LineReader counts them, and the last
    // of them (empty when there is none).
    [[nodiscard]] std::size_t line_count() const noexcept { return line_count_; }
    [[nodiscard]] std::string_view last_line() const noexcept { return last_line_; }

    // The text of a line's coordinates, from where they begin to its end.
    [[nodiscard]] std::string_view argument_of(const IndexedLine& line) const noexcept
    {
        return text_.substr(line.argument, line.end - line.argument);
    }
    [[nodiscard]] std::string_view text_of(const IndexedLine& line) const noexcept
    {
        return text_.substr(line.begin, line.end - line.begin);
    }
    // The name a line gives: an object start's, or the variable a line
    // names or declares, as the line writes it.
    [[nodiscard]] std::string_view name_of(const IndexedLine& line) const noexcept;

    // The lines that name a variable as their position (not a rotation), in
    // line order.
    [[nodiscard]] const std::vector<VariableUse>& variable_uses() const noexcept { return uses_; }
    // With declarations held: the lines of a kind with coordinates that the
    // index does not hold (a rotation; a sound's position or an area point
    // when not asked for) and that name a variable, in line order. A
    // variable they share with the uses must stay as it is.
    [[nodiscard]] const std::vector<VariableUse>& uses_that_stay() const noexcept { return staying_uses_; }
    // With rotations held: the rotation lines that name a variable, in line
    // order. They are no uses of a position: a variable they share with the
    // uses stays as it is too.
    [[nodiscard]] const std::vector<VariableUse>& rotation_uses() const noexcept { return rotation_uses_; }
    // Where the declarations stand in lines(), in line order: a script has
    // few or none, and is not searched for them.
    [[nodiscard]] const std::vector<std::size_t>& declarations() const noexcept { return declarations_; }
    // Resolved over the whole text (not for a piece): the names used and
    // which of them a line declares.
    [[nodiscard]] const PositionNames& names() const noexcept { return names_; }
    [[nodiscard]] const std::vector<bool>& declared() const noexcept { return declared_; }

private:
    template <LineBreaks Breaks> [[gnu::flatten]] void read_lines();
    // For a line just added that names a variable, declares one or starts
    // an object; the object that lines after it follow.
    [[gnu::noinline]] std::uint32_t note_rare(std::size_t index, std::uint32_t object);
    // For a line of a kind looked for but not held.
    [[gnu::noinline]] void note_staying(
        std::string_view line, const commands::Command& command, std::size_t index);
    void append(ScriptIndex&& piece, std::size_t first_line);
    void resolve_variables();

    std::string_view text_;
    LineKinds kinds_;
    // The kinds looked for: those held, and with declarations the other
    // kinds with coordinates, for the lines of them that name a variable.
    LineKinds looked_for_;
    LineBreaks breaks_;
    std::vector<IndexedLine> lines_;
    std::vector<IndexedLine> objects_;
    std::size_t line_count_ = 0;
    std::string_view last_line_;
    bool lone_breaks_ = false;
    std::vector<VariableUse> uses_;
    std::vector<VariableUse> staying_uses_;
    std::vector<VariableUse> rotation_uses_;
    std::vector<std::size_t> declarations_;
    PositionNames names_;
    std::vector<bool> declared_;
};

// A declaration's value read as `count` coordinates (3, or 2 for an area
// point's), its `read` and `values` set as for a line with coordinates.
// Call it within an ExtendedPrecision.
[[nodiscard]] IndexedLine read_declaration(
    const ScriptIndex& index, const IndexedLine& line, std::size_t count);

} // namespace kelvadrin
