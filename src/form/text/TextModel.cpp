/*
 * Holds a box's text as bytes and keeps its line index, caret, selection, undo steps and marked
 * lines in step with it. insert() and the two erasing methods go through replace(), which checks
 * the limit and records the undo step, and on to change(), which alters text, index and marks
 * together. undo() and redo() call change() themselves with the strings of a recorded step. Memory
 * for a step is had before the text changes, so an edit that fails for lack of it returns false
 * with the text as it was. The caret and the ends of a replaced range are kept out of the middle
 * of a CR LF by snapped().
 */
#include "TextModel.h"

#include <algorithm>
#include <new>
#include <utility>

namespace kelvadrin::text {
namespace {

enum class Kind { blank, word, other };

Kind kind_of(char c) noexcept
{
    // Unsigned first: where char is signed, bytes from 0x80 up would be negative and fail the
    // comparisons below.
    const auto b = static_cast<unsigned char>(c);
    if (b == ' ' || b == '\t')
        return Kind::blank;
    // Bytes from 0x80 up count as parts of words, so that accented letters do not split one; 0xA0
    // is left out and falls under `other`, not `blank`.
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_'
        || (b >= 0x80 && b != 0xA0))
        return Kind::word;
    return Kind::other;
}

std::size_t next_column(std::size_t column, char c) noexcept
{
    // A tab leads to the next multiple of tab_width: were that 4, a tab at column 5 would end at
    // 8, and one at column 4 at 8 too.
    return c == '\t' ? (column / tab_width + 1) * tab_width : column + 1;
}

std::uint64_t saturated(long double bytes) noexcept
{
    // Converting a value beyond the integer's range would be undefined, so it is cut first. With
    // >=, this also holds where long double rounds `most` up to 2^64.
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    return bytes >= static_cast<long double>(most) ? most : static_cast<std::uint64_t>(bytes);
}

} // namespace

std::uint64_t memory_to_hold(std::uint64_t bytes, std::uint64_t lines) noexcept
{
    // The text, the index of its lines (reserved for short lines at first)
    // and a little for the allocator.
    const long double index = 4.0L * static_cast<long double>(std::max(lines, bytes / 32 + 1));
    // For 3,200,000 bytes in 50,000 lines the index counts 100,001 starts of 4 bytes, as that is
    // more than the lines there are: 3,360,000 + 400,004 + 65,536 = 3,825,540 bytes.
    return saturated(1.05L * static_cast<long double>(bytes) + index + 65536.0L);
}

TextModel::TextModel(std::size_t limit)
{
    set_limit(limit);
}

bool TextModel::assign(std::string_view bytes)
{
    if (bytes.size() > limit_)
        return false;
    // The copy itself may run out of memory, so it is made within the try.
    try {
        return take(std::string(bytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TextModel::take(std::string&& text)
{
    if (text.size() > limit_)
        return false;
    try {
        // Built aside: if this throws, the old text and its index are both still in place, and the
        // moves below do not allocate.
        LineIndex index;
        index.rebuild(text);
        // The old text goes before the undo steps do, which may hold as much.
        text_ = std::move(text);
        index_ = std::move(index);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Swapped with empty vectors rather than cleared, since clear() would keep their capacity.
    std::vector<UndoStep>().swap(undo_);
    std::vector<UndoStep>().swap(redo_);
    changed_marks_.clear();
    failing_marks_.clear();
    caret_ = anchor_ = 0;
    keep_goal_ = merge_open_ = false;
    ++revision_;
    return true;
}

std::size_t TextModel::line_end(std::size_t line) const noexcept
{
    return line + 1 < lines() ? line_start(line + 1) - 2 : text_.size();
}

std::string_view TextModel::line(std::size_t line) const noexcept
{
    const std::size_t start = line_start(line);
    return std::string_view(text_).substr(start, line_end(line) - start);
}

std::size_t TextModel::longest_line() const noexcept
{
    // Measured in bytes, a tab counting as one, and worked out anew over all lines at each call.
    std::size_t longest = 0;
    for (std::size_t l = 0; l < lines(); ++l)
        longest = std::max(longest, line_end(l) - line_start(l));
    return longest;
}

std::size_t TextModel::column(std::size_t offset) const noexcept
{
    // Columns depend on the tabs before them, so they are counted from the start of the line.
    std::size_t column = 0;
    for (std::size_t i = line_start(line_of(offset)); i < offset; ++i)
        column = next_column(column, text_[i]);
    return column;
}

std::size_t TextModel::offset_at_column(std::size_t line_number, std::size_t column) const noexcept
{
    const std::string_view bytes = line(line_number);
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t next = next_column(at, bytes[i]);
        // A column inside a tab goes to the nearer side, and to the left at equal distance: in a
        // tab spanning columns 0 to 4, column 2 gives the offset before it and column 3 the one
        // after. A column past the line's last gives the line's end.
        if (column < next)
            return line_start(line_number) + (column - at <= next - column ? i : i + 1);
        at = next;
    }
    return line_start(line_number) + bytes.size();
}

Range TextModel::selection() const noexcept
{
    return {std::min(caret_, anchor_), std::max(caret_, anchor_)};
}

std::string_view TextModel::selected() const noexcept
{
    const Range range = selection();
    return std::string_view(text_).substr(range.begin, range.end - range.begin);
}

// In "a\r\nb" offset 2, between CR and LF, becomes 1; an offset beyond the text becomes its end.
// Order is kept: a smaller offset never ends up after a larger one, which replace() relies on when
// it subtracts.
std::size_t TextModel::snapped(std::size_t offset) const noexcept
{
    offset = std::min(offset, text_.size());
    if (offset > 0 && offset < text_.size() && text_[offset - 1] == '\r' && text_[offset] == '\n')
        --offset;
    return offset;
}

void TextModel::set_caret(std::size_t offset, bool extend) noexcept
{
    caret_ = snapped(offset);
    if (!extend)
        anchor_ = caret_;
    // Any caret placed this way ends the run of edits that undo as one step and forgets the goal
    // column; move() sets the latter again after a vertical motion.
    keep_goal_ = merge_open_ = false;
    ++revision_;
}

void TextModel::select(Range range) noexcept
{
    // The anchor goes first because set_caret() with `extend` leaves it alone. A range given
    // backwards keeps its direction, with the caret at `range.end`.
    anchor_ = snapped(range.begin);
    set_caret(range.end, true);
}

void TextModel::select_all() noexcept
{
    select({0, text_.size()});
}

void TextModel::select_line(std::size_t line_number) noexcept
{
    if (line_number >= lines())
        return;
    // Includes the line's CR LF, so that erasing the selection removes the line and leaves no
    // empty one behind.
    select({line_start(line_number), line_number + 1 < lines() ? line_start(line_number + 1) : text_.size()});
}

void TextModel::select_word(std::size_t offset) noexcept
{
    const std::size_t line_number = line_of(snapped(offset));
    const std::size_t start = line_start(line_number);
    const std::size_t end = line_end(line_number);
    offset = std::clamp(offset, start, end);
    // At the end of a line the character before it decides: in "foo = 1" offset 7 selects the "1",
    // while offset 1 selects "foo".
    if (offset == end && offset > start)
        --offset;
    if (offset == end) { // an empty line
        select({offset, offset});
        return;
    }
    const Kind kind = kind_of(text_[offset]);
    std::size_t begin = offset;
    while (begin > start && kind_of(text_[begin - 1]) == kind)
        --begin;
    std::size_t after = offset;
    while (after < end && kind_of(text_[after]) == kind)
        ++after;
    select({begin, after});
}

std::size_t TextModel::next_position(std::size_t offset) const noexcept
{
    if (offset >= text_.size())
        return text_.size();
    // compare() stops at the end of the text, so a lone CR as the last byte is no match and counts
    // as one position.
    return text_.compare(offset, 2, "\r\n") == 0 ? offset + 2 : offset + 1;
}

std::size_t TextModel::previous_position(std::size_t offset) const noexcept
{
    if (offset == 0)
        return 0;
    return offset >= 2 && text_.compare(offset - 2, 2, "\r\n") == 0 ? offset - 2 : offset - 1;
}

// Past the rest of this word (or run of other characters) and the blanks
// after it; a line break is a stop of its own.
std::size_t TextModel::word_right(std::size_t offset) const noexcept
{
    const std::size_t end = line_end(line_of(offset));
    // At the end of a line the only step is over the line break, to the start of the next line.
    if (offset == end)
        return next_position(offset);
    const Kind kind = kind_of(text_[offset]);
    // From 0 in "ab  cd" this passes "ab" to 2 and the loop below passes the blanks to 4. Starting
    // on a blank, only the blanks are passed.
    if (kind != Kind::blank) {
        while (offset < end && kind_of(text_[offset]) == kind)
            ++offset;
    }
    while (offset < end && kind_of(text_[offset]) == Kind::blank)
        ++offset;
    return offset;
}

std::size_t TextModel::word_left(std::size_t offset) const noexcept
{
    // The mirror of word_right(): blanks first, then the run before them, so 4 in "ab  cd" goes to
    // 2 and then to 0. From the start of a line it goes to the end of the one before.
    const std::size_t start = line_start(line_of(offset));
    if (offset == start)
        return previous_position(offset);
    while (offset > start && kind_of(text_[offset - 1]) == Kind::blank)
        --offset;
    if (offset > start) {
        const Kind kind = kind_of(text_[offset - 1]);
        while (offset > start && kind_of(text_[offset - 1]) == kind)
            --offset;
    }
    return offset;
}

std::size_t TextModel::vertical(std::size_t lines_down, bool up) noexcept
{
    // The goal column is taken at the first of several vertical motions and kept for the rest:
    // from column 20 through a line of 5 characters, the caret stands at 5 and then at 20 again
    // where the next line is long enough.
    if (!keep_goal_)
        goal_column_ = column(caret_);
    const std::size_t from = line_of(caret_);
    // Both ways stop at the first or last line; the min() before the subtraction keeps it from
    // wrapping below zero. With no line to go to, the caret stays where it is.
    const std::size_t to = up ? from - std::min(from, lines_down) : std::min(from + lines_down, lines() - 1);
    return to == from ? caret_ : offset_at_column(to, goal_column_);
}

void TextModel::move(Motion motion, bool extend, std::size_t page) noexcept
{
    const Range range = selection();
    // Left and right without extending only drop a selection, at its near edge; the other motions
    // start from the caret.
    const bool collapse = !extend && !range.empty();
    std::size_t to = caret_;
    bool vertical_move = false;
    switch (motion) {
    case Motion::character_left:
        to = collapse ? range.begin : previous_position(caret_);
        break;
    case Motion::character_right:
        to = collapse ? range.end : next_position(caret_);
        break;
    case Motion::word_left:
        to = word_left(caret_);
        break;
    case Motion::word_right:
        to = word_right(caret_);
        break;
    case Motion::line_start:
        to = line_start(line_of(caret_));
        break;
    case Motion::line_end:
        to = line_end(line_of(caret_));
        break;
    case Motion::line_up:
    case Motion::line_down:
    case Motion::page_up:
    case Motion::page_down: {
        const bool up = motion == Motion::line_up || motion == Motion::page_up;
        const bool by_page = motion == Motion::page_up || motion == Motion::page_down;
        to = vertical(by_page ? std::max<std::size_t>(page, 1) : 1, up);
        vertical_move = true;
        break;
    }
    case Motion::text_start:
        to = 0;
        break;
    case Motion::text_end:
        to = text_.size();
        break;
    }
    set_caret(to, extend);
    // After set_caret(), which clears the flag.
    keep_goal_ = vertical_move;
}

// Tells whether the edit continues the last undo step, and if so reserves the room for joining it
// there. The joining is left to replace(), once the text has changed, and then needs no memory.
bool TextModel::merged(const UndoStep& edit)
{
    if (!merge_open_ || undo_.empty() || undo_.back().kind != edit.kind)
        return false;
    UndoStep& last = undo_.back();
    switch (edit.kind) {
    case EditKind::typing:
        // A line break ends a run of typing.
        if (!edit.removed.empty() || edit.at != last.at + last.inserted.size()
            || std::string_view(last.inserted).ends_with("\r\n"))
            return false;
        last.inserted.reserve(last.inserted.size() + edit.inserted.size());
        return true;
    case EditKind::deleting_back:
        // Backspacing moves towards the start, so this edit must end where the last one began:
        // after a byte removed at 5, the next is removed at 4, and 4 + 1 = 5.
        if (!edit.inserted.empty() || !last.inserted.empty() || edit.at + edit.removed.size() != last.at)
            return false;
        last.removed.reserve(last.removed.size() + edit.removed.size());
        return true;
    case EditKind::deleting_forward:
        // Deleting forward leaves the caret in place, so each edit of a run has the same offset.
        if (!edit.inserted.empty() || !last.inserted.empty() || edit.at != last.at)
            return false;
        last.removed.reserve(last.removed.size() + edit.removed.size());
        return true;
    case EditKind::other:
        break;
    }
    return false;
}

bool TextModel::replace(Range range, std::string_view bytes, EditKind kind)
{
    // The ends may come in either order. Both are snapped, so a CR LF is removed whole or not at
    // all.
    const std::size_t begin = snapped(std::min(range.begin, range.end));
    const std::size_t removed = snapped(std::max(range.begin, range.end)) - begin;
    if (removed == 0 && bytes.empty())
        return true;
    // The first test keeps `limit_ - bytes.size()` from wrapping. With a limit of 10, a text of 8
    // and 1 byte removed, 3 new bytes fit (7 <= 7) and 4 do not (7 > 6).
    if (bytes.size() > limit_ || text_.size() - removed > limit_ - bytes.size())
        return false;
    try {
        // The removed bytes and the caret are copied while the old text still stands.
        UndoStep edit{begin, text_.substr(begin, removed), std::string(bytes), caret_, anchor_, kind};
        // The memory for the undo step is had before the text changes.
        const bool joins = merged(edit);
        if (!joins)
            undo_.reserve(undo_.size() + 1);
        if (!change(begin, removed, bytes))
            return false;
        if (!joins) {
            undo_.push_back(std::move(edit));
        } else if (kind == EditKind::typing) {
            // A joined step keeps the caret and anchor of its first edit, so undo() returns to
            // where the run began.
            undo_.back().inserted += edit.inserted;
        } else if (kind == EditKind::deleting_back) {
            // Backspaced bytes come from ever further left, so they go in front and the step's
            // offset moves with them.
            undo_.back().removed.insert(0, edit.removed);
            undo_.back().at = edit.at;
        } else {
            undo_.back().removed += edit.removed;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The undone steps hold offsets into a text that this edit has just replaced.
    redo_.clear();
    caret_ = anchor_ = begin + bytes.size();
    merge_open_ = kind != EditKind::other;
    keep_goal_ = false;
    return true;
}

// The text, its lines and its marks changed, or nothing when the memory is lacking.
bool TextModel::change(std::size_t at, std::size_t removed, std::string_view inserted)
{
    const std::size_t first = line_of(at);
    const std::size_t last = line_of(at + removed);
    // Whole lines replaced, from the start of one to the start of another:
    // the marks go with the lines after them.
    const bool whole_lines = at == line_start(first) && at + removed == line_start(last);
    std::ptrdiff_t delta = 0;
    try {
        // The patch is worked out from the old text, so it comes before the replacement. What can
        // throw comes before the text has changed; apply() cannot fail and brings the index up to
        // it.
        LineIndex::Patch patch = index_.patch(text_, at, removed, inserted);
        delta = patch.line_delta();
        text_.replace(at, removed, inserted);
        index_.apply(std::move(patch));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::vector<std::size_t>* marks : {&changed_marks_, &failing_marks_}) {
        std::erase_if(*marks, [&](std::size_t line) {
            return whole_lines ? line >= first && line < last : line > first && line <= last;
        });
        for (std::size_t& line : *marks) {
            if (whole_lines ? line >= last : line > last)
                line = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line) + delta);
        }
    }
    ++revision_;
    return true;
}

bool TextModel::insert(std::string_view bytes, EditKind kind)
{
    return replace(selection(), bytes, kind);
}

bool TextModel::erase_back(bool word)
{
    Range range = selection();
    // At the start of the text the range stays empty, and replace() reports success without a
    // change.
    if (range.empty())
        range.begin = word ? word_left(caret_) : previous_position(caret_);
    return replace(range, {}, EditKind::deleting_back);
}

bool TextModel::erase_forward(bool word)
{
    Range range = selection();
    if (range.empty())
        range.end = word ? word_right(caret_) : next_position(caret_);
    return replace(range, {}, EditKind::deleting_forward);
}

bool TextModel::undo()
{
    if (undo_.empty())
        return false;
    try {
        // Reserved before the change, so that push_back() below cannot fail with the text already
        // turned back.
        redo_.reserve(redo_.size() + 1);
        const UndoStep& last = undo_.back();
        // The step reversed: what it inserted is taken out and what it removed is put back. Marks
        // that the edit dropped do not return with it.
        if (!change(last.at, last.inserted.size(), last.removed))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    caret_ = redo_.back().caret_before;
    anchor_ = redo_.back().anchor_before;
    // What is typed next starts a step of its own instead of joining an older one.
    merge_open_ = keep_goal_ = false;
    return true;
}

bool TextModel::redo()
{
    if (redo_.empty())
        return false;
    try {
        undo_.reserve(undo_.size() + 1);
        const UndoStep& next = redo_.back();
        if (!change(next.at, next.removed.size(), next.inserted))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    // The caret goes behind the inserted bytes, as after the edit itself; for a deletion that is
    // the step's offset.
    caret_ = anchor_ = undo_.back().at + undo_.back().inserted.size();
    merge_open_ = keep_goal_ = false;
    return true;
}

const std::vector<std::size_t>& TextModel::marks(Mark kind) const noexcept
{
    return kind == Mark::changed ? changed_marks_ : failing_marks_;
}

void TextModel::set_marks(Mark kind, std::vector<std::size_t> lines_marked)
{
    // marked() searches by halves, so the list has to be sorted; lines given twice or beyond the
    // text are dropped.
    std::sort(lines_marked.begin(), lines_marked.end());
    lines_marked.erase(std::unique(lines_marked.begin(), lines_marked.end()), lines_marked.end());
    std::erase_if(lines_marked, [this](std::size_t line) { return line >= lines(); });
    (kind == Mark::changed ? changed_marks_ : failing_marks_) = std::move(lines_marked);
    ++revision_;
}

bool TextModel::marked(Mark kind, std::size_t line) const noexcept
{
    const std::vector<std::size_t>& lines_marked = marks(kind);
    return std::binary_search(lines_marked.begin(), lines_marked.end(), line);
}

} // namespace kelvadrin::text
