// A text box's content, free of any toolkit: the bytes as the script has
// them, its lines by the box's rules (LineIndex), the caret and the
// selection, edits with undo and redo, and the marks on lines. A window's
// view draws it and forwards keys and clicks to it; it converts no byte.
//
// Offsets count bytes from the start of the text. The caret never stands
// between the CR and the LF of a line break: moving over a break or deleting
// one takes both.
#pragma once

#include "LineIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::text {

struct Range {
    std::size_t begin = 0, end = 0;
    [[nodiscard]] bool empty() const noexcept { return begin == end; }
    bool operator==(const Range&) const = default;
};

// How the caret moves, as the keys move it.
enum class Motion {
    character_left,
    character_right,
    word_left, // to the start of this word or the one before
    word_right, // to the start of the next word
    line_start,
    line_end,
    line_up,
    line_down,
    page_up,
    page_down,
    text_start,
    text_end,
};

// What an edit was, so that a run of typing or of deleting is undone at once.
enum class EditKind { typing, deleting_back, deleting_forward, other };

// Lines marked for the user: those "Start" changed, the one it failed at.
enum class Mark { changed, failing };

inline constexpr std::size_t tab_width = 8;
inline constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

// The memory a model takes for a text of `bytes` bytes in `lines` lines, a
// little more than it needs, for checking beforehand.
[[nodiscard]] std::uint64_t memory_to_hold(std::uint64_t bytes, std::uint64_t lines) noexcept;

class TextModel {
public:
    // A model holds at most `limit` bytes, and never most_indexed or more;
    // edits and texts beyond it, like those it lacks the memory for, are
    // refused and change nothing.
    explicit TextModel(std::size_t limit = no_limit);
    // A new limit; a text already beyond it stays as it is.
    void set_limit(std::size_t limit) noexcept { limit_ = std::min(limit, most_indexed - 1); }
    [[nodiscard]] std::size_t limit() const noexcept { return limit_; }

    [[nodiscard]] std::string_view bytes() const noexcept { return text_; }
    [[nodiscard]] std::size_t size() const noexcept { return text_.size(); }
    // Any change of the text, the caret or the marks counts it up: a view
    // repaints when it differs.
    [[nodiscard]] std::uint64_t revision() const noexcept { return revision_; }

    // The whole text replaced, as a file or "Start" fills the box: the caret
    // at the start, no undo, no marks. False when refused, all unchanged.
    // Handed over, the text is not copied: one copy of a script less while
    // the old one is still held.
    bool assign(std::string_view bytes);
    bool take(std::string&& bytes);

    // Lines as shown: a text ending in CR LF has an empty line after it.
    [[nodiscard]] std::size_t lines() const noexcept { return index_.lines(); }
    [[nodiscard]] std::size_t line_start(std::size_t line) const noexcept { return index_.start(line); }
    // Where the line's text ends, before its break.
    [[nodiscard]] std::size_t line_end(std::size_t line) const noexcept;
    [[nodiscard]] std::string_view line(std::size_t line) const noexcept;
    [[nodiscard]] std::size_t line_of(std::size_t offset) const noexcept { return index_.line_of(offset); }
    // The longest line, in bytes, which bounds its width in columns for a
    // text without tabs.
    [[nodiscard]] std::size_t longest_line() const noexcept;
    // The column, tabs expanded, at `offset` of its line, and the offset in
    // `line` nearest to `column`.
    [[nodiscard]] std::size_t column(std::size_t offset) const noexcept;
    [[nodiscard]] std::size_t offset_at_column(std::size_t line, std::size_t column) const noexcept;

    [[nodiscard]] std::size_t caret() const noexcept { return caret_; }
    [[nodiscard]] std::size_t anchor() const noexcept { return anchor_; }
    [[nodiscard]] Range selection() const noexcept;
    [[nodiscard]] std::string_view selected() const noexcept;
    // The caret at `offset` (put before a break it would split); with
    // `extend`, the anchor stays and the selection grows or shrinks.
    void set_caret(std::size_t offset, bool extend = false) noexcept;
    void select(Range range) noexcept; // the caret at its end
    void select_all() noexcept;
    // The whole line with its break, the caret after it.
    void select_line(std::size_t line) noexcept;
    // The word, or the run of blanks or of other characters, at `offset`.
    void select_word(std::size_t offset) noexcept;
    // `page` is how many lines a page has.
    void move(Motion motion, bool extend = false, std::size_t page = 1) noexcept;

    // Replaces `range` by `bytes` as one undoable edit, the caret after them.
    // False when refused, all unchanged.
    bool replace(Range range, std::string_view bytes, EditKind kind = EditKind::other);
    // What typing and pasting do: the selection replaced.
    bool insert(std::string_view bytes, EditKind kind = EditKind::typing);
    // Backspace and Delete: the selection, or the character (a whole line
    // break) before or after the caret; with `word`, to the word's edge.
    bool erase_back(bool word = false);
    bool erase_forward(bool word = false);

    [[nodiscard]] bool can_undo() const noexcept { return !undo_.empty(); }
    [[nodiscard]] bool can_redo() const noexcept { return !redo_.empty(); }
    bool undo();
    bool redo();

    [[nodiscard]] const std::vector<std::size_t>& marks(Mark kind) const noexcept;
    // Lines in ascending order. Edits move them with their lines; a line
    // an edit removes loses its mark.
    void set_marks(Mark kind, std::vector<std::size_t> lines);
    [[nodiscard]] bool marked(Mark kind, std::size_t line) const noexcept;

private:
    // An edit as undo takes it back and redo makes it again.
    struct UndoStep {
        std::size_t at = 0;
        std::string removed, inserted;
        std::size_t caret_before = 0, anchor_before = 0;
        EditKind kind = EditKind::other;
    };

    bool change(std::size_t at, std::size_t removed, std::string_view inserted);
    bool merged(const UndoStep& edit);
    void move_marks(std::size_t first_line, std::size_t old_lines, std::size_t new_lines) noexcept;
    [[nodiscard]] std::size_t snapped(std::size_t offset) const noexcept;
    [[nodiscard]] std::size_t next_position(std::size_t offset) const noexcept;
    [[nodiscard]] std::size_t previous_position(std::size_t offset) const noexcept;
    [[nodiscard]] std::size_t word_right(std::size_t offset) const noexcept;
    [[nodiscard]] std::size_t word_left(std::size_t offset) const noexcept;
    [[nodiscard]] std::size_t vertical(std::size_t lines_down, bool up) noexcept;

    std::size_t limit_ = 0;
    std::string text_;
    LineIndex index_;
    std::size_t caret_ = 0, anchor_ = 0;
    // The column up and down keep to, set by every other move.
    std::size_t goal_column_ = 0;
    bool keep_goal_ = false;
    std::vector<UndoStep> undo_, redo_;
    // Whether the next edit of the same kind joins the last one.
    bool merge_open_ = false;
    std::vector<std::size_t> changed_marks_, failing_marks_;
    std::uint64_t revision_ = 0;
};

} // namespace kelvadrin::text
