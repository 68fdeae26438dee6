/*
 * Turns a script into records of the lines asked for, with offsets into the text instead of copies
 * of it. A text is cut after line breaks and each piece is read by an index of its own, counting
 * from zero; append then shifts the pieces' lines, offsets and object numbers, in text order, to
 * those of the whole. Only after that are variables matched with their declarations, since the two
 * may stand in different pieces. A caller that uses read_piece directly gets the unmatched lists
 * and does that step itself.
 */
#include "script_index.h"

#include "Parallel.h"
#include "number_read.h"

#include <array>
#include <utility>

namespace kelvadrin {
namespace {

// Reads the coordinates of `argument`, which lies within `text`, into the line.
template <std::size_t Count>
void read_coordinates(std::string_view argument, std::string_view text, IndexedLine& line) noexcept
{
    const auto parts = commands::split_coordinates<Count>(argument);
    line.read = [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        const std::array<NumberRead, Count> numbers{read_coordinate(parts[I], text)...};
        ((line.values[I] = numbers[I].value), ...);
        return static_cast<std::uint8_t>(((numbers[I].ok ? 1U << I : 0U) | ...));
    }
    (std::make_index_sequence<Count>());
}

} // namespace

// With declarations held, a line that is not to move may still share a variable with one that is,
// so its kind has to be looked for as well.
ScriptIndex::ScriptIndex(LineKinds kinds, LineBreaks breaks) noexcept
    : kinds_(kinds)
    , looked_for_(kinds.has(LineKind::declaration)
              ? kinds.with({LineKind::rotation, LineKind::area_point, LineKind::sound_position})
              : kinds)
    , breaks_(breaks)
{
}

void ScriptIndex::read_piece(std::string_view text)
{
    text_ = text;
    lines_.clear();
    objects_.clear();
    uses_.clear();
    staying_uses_.clear();
    rotation_uses_.clear();
    declarations_.clear();
    line_count_ = 0;
    last_line_ = {};
    lone_breaks_ = false;
    // Chosen once here, so that the loop over the lines is compiled for one kind of break and need
    // not test it for each line.
    if (breaks_ == LineBreaks::crlf_only)
        read_lines<LineBreaks::crlf_only>();
    else
        read_lines<LineBreaks::any>();
}

ScriptIndex::ScriptIndex(std::string_view text, LineKinds kinds, LineBreaks breaks)
    : ScriptIndex(kinds, breaks)
{
    text_ = text;
    const std::vector<std::string_view> cut = cut_after_line_breaks(text, piece_size, breaks);
    std::vector<ScriptIndex> pieces(cut.size(), ScriptIndex(kinds, breaks));
    run_shared_throwing(cut.size(), [&](std::size_t i) { pieces[i].read_piece(cut[i]); });
    // A single piece starts where the text does, so its lines and offsets already hold for the
    // whole and it is taken over as it is.
    if (pieces.size() == 1) {
        *this = std::move(pieces.front());
    } else {
        // Once for all: reserving for each piece would copy the lines so far each time.
        std::size_t lines = 0;
        std::size_t objects = 0;
        for (const ScriptIndex& each : pieces) {
            lines += each.lines_.size();
            objects += each.objects_.size();
        }
        lines_.reserve(lines);
        objects_.reserve(objects);
        // The lines counted so far are the number of the piece's first line. The count is passed
        // by value, as append itself raises it.
        for (ScriptIndex& each : pieces)
            append(std::move(each), line_count_);
    }
    resolve_variables();
}

// Everything the loop calls is made part of it, the rare lines aside: the
// command test and the reading of the coordinates are most of what a line
// costs.
template <LineBreaks Breaks> void ScriptIndex::read_lines()
{
    // Must outlive the loop, since the coordinates are read inside it.
    const ExtendedPrecision precision;
    // About one line in three of a script is one the program acts on.
    lines_.reserve(text_.size() / 64);
    LineReader<Breaks> reader(text_);
    // Kept here, as the compiler cannot tell that the records written do
    // not change them.
    const std::string_view text = text_;
    const LineKinds kinds = kinds_;
    const LineKinds looked_for = looked_for_;
    std::uint32_t object = no_object;
    std::size_t index = 0;
    std::string_view line;
    for (; reader.next(line); ++index) {
        const std::optional<commands::Command> command = commands::command_of(line, looked_for);
        if (!command)
            continue;
        // Looked for but not held: such a line gets no record, and matters only if it names a
        // variable.
        if (!kinds.has(command->kind)) {
            if (command->named)
                note_staying(line, *command, index);
            continue;
        }
        const auto begin = static_cast<std::size_t>(line.data() - text.data());
        // The command counts from the start of the line, the record from the start of the text.
        // npos is passed on unchanged, as adding to it would wrap round to an offset that looks
        // real.
        const std::size_t argument
            = command->argument == std::string_view::npos ? command->argument : begin + command->argument;
        IndexedLine& record = lines_.emplace_back(
            index, begin, argument, begin + line.size(), object, command->kind, command->named);
        // Counts on LineKind listing the declarations and object starts after the kinds with
        // coordinates. `record` must not be used after note_rare, which may remove it from lines_.
        if (command->named || command->kind >= LineKind::declaration) {
            object = note_rare(index, object);
            continue;
        }
        // The coordinates lie within the line.
        const std::string_view coordinates(line.data() + command->argument, line.size() - command->argument);
        if (command->kind == LineKind::area_point)
            read_coordinates<2>(coordinates, text, record);
        else
            read_coordinates<3>(coordinates, text, record);
    }
    line_count_ = index;
    last_line_ = index == 0 ? std::string_view() : line;
    lone_breaks_ = reader.lone_breaks();
}

std::uint32_t ScriptIndex::note_rare(std::size_t index, std::uint32_t object)
{
    IndexedLine& record = lines_.back();
    // The constructor used for records leaves the values unset, and no coordinates are read for
    // these lines.
    record.values = {};
    if (record.kind == LineKind::object_start) {
        // Object starts are kept apart from lines_. The position returned here is what the
        // following lines store as their object, until the next start.
        objects_.push_back(record);
        lines_.pop_back();
        return static_cast<std::uint32_t>(objects_.size() - 1);
    }
    // A rotation's variable is no position, though it holds three numbers.
    if (record.kind == LineKind::declaration)
        declarations_.push_back(lines_.size() - 1);
    else if (record.kind == LineKind::rotation)
        rotation_uses_.push_back({std::string(name_of(record)), index, 3});
    else
        uses_.push_back({std::string(name_of(record)), index, coordinates_of(record.kind)});
    return object;
}

void ScriptIndex::note_staying(std::string_view line, const commands::Command& command, std::size_t index)
{
    // The name is taken from the line itself, as there is no record for name_of to work on.
    staying_uses_.push_back({std::string(commands::trim_end(line.substr(command.argument))), index,
        coordinates_of(command.kind)});
}

void ScriptIndex::append(ScriptIndex&& piece, std::size_t first_line)
{
    // The piece's text is a view into the whole text, so the distance between the two pointers is
    // its offset.
    const auto offset = static_cast<std::size_t>(piece.text_.data() - text_.data());
    // Both are taken before the piece's objects are added. With 4 objects held, a piece's object 1
    // becomes 5, and a line with no object yet in its piece gets 3, the last one before it.
    const auto first_object = static_cast<std::uint32_t>(objects_.size());
    const std::uint32_t last_object = objects_.empty() ? no_object : first_object - 1;
    const auto moved = [&](IndexedLine& line) {
        line.line += first_line;
        line.begin += offset;
        line.end += offset;
        if (line.argument != std::string_view::npos)
            line.argument += offset;
        // A line before the piece's first object start follows the last one before the piece.
        line.object = line.object == no_object ? last_object : line.object + first_object;
    };
    for (IndexedLine& line : piece.objects_) {
        moved(line);
        objects_.push_back(line);
    }
    // Has to come before the piece's lines are added, while lines_.size() is still the number of
    // lines ahead of them: with 10 held, the piece's declaration at 2 becomes 12.
    for (const std::size_t declaration : piece.declarations_)
        declarations_.push_back(lines_.size() + declaration);
    for (IndexedLine& line : piece.lines_) {
        moved(line);
        lines_.push_back(line);
    }
    for (VariableUse& use : piece.uses_) {
        use.line += first_line;
        uses_.push_back(std::move(use));
    }
    for (VariableUse& use : piece.staying_uses_) {
        use.line += first_line;
        staying_uses_.push_back(std::move(use));
    }
    for (VariableUse& use : piece.rotation_uses_) {
        use.line += first_line;
        rotation_uses_.push_back(std::move(use));
    }
    line_count_ += piece.line_count_;
    last_line_ = piece.last_line_;
    lone_breaks_ = lone_breaks_ || piece.lone_breaks_;
    // Given back at once, so that the pieces and the whole are not all held together.
    piece.lines_ = {};
    piece.objects_ = {};
}

void ScriptIndex::resolve_variables()
{
    // Names come from the position uses alone. Staying lines and rotations are noted against them
    // afterwards, and a declaration whose name no position uses finds none and is passed over.
    names_ = PositionNames(uses_);
    declared_.assign(names_.size(), false);
    if (uses_.empty())
        return;
    names_.note_uses_that_stay(staying_uses_);
    names_.note_rotation_uses(rotation_uses_);
    for (const std::size_t declaration : declarations_) {
        if (const std::size_t name = names_.find(name_of(lines_[declaration])); name != PositionNames::none)
            declared_[name] = true;
    }
}

std::string_view ScriptIndex::name_of(const IndexedLine& line) const noexcept
{
    // Outside a declaration the argument is the name itself, but for blanks at its end.
    if (line.kind != LineKind::declaration)
        return commands::trim_end(argument_of(line));
    const std::string_view text = text_of(line);
    // In a declaration the argument is the value, so the name is sought from the line's start,
    // after either keyword; without one the result is empty.
    const std::size_t word = commands::skip_blanks(text, 0);
    std::optional<std::size_t> after = commands::var_word.argument(text, word);
    if (!after)
        after = commands::const_word.argument(text, word);
    return after ? commands::declared_name(text, *after) : std::string_view();
}

// Works on a copy, so the index stays as it was. Without a value, or with a variable as the value,
// the copy comes back with `read` still 0, which read_all reports as not read.
IndexedLine read_declaration(const ScriptIndex& index, const IndexedLine& line, std::size_t count)
{
    IndexedLine read = line;
    if (line.argument == std::string_view::npos || line.named)
        return read;
    if (count == 2)
        read_coordinates<2>(index.argument_of(line), index.text(), read);
    else
        read_coordinates<3>(index.argument_of(line), index.text(), read);
    return read;
}

} // namespace kelvadrin
