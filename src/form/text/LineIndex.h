// Where each line of a box's text starts, by the box's line rules: only CR LF
// ends a line (a lone CR or LF is part of its line), and a text that ends in
// CR LF has one more, empty line after it, where the caret can go. So every
// text, the empty one too, has at least one line here; count_lines() of the
// core gives the lines the form counts (the empty last one left out).
//
// A start takes 32 bits, half a script's index: the texts are shorter than
// most_indexed bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace kelvadrin::text {

inline constexpr std::size_t most_indexed = std::numeric_limits<std::uint32_t>::max();

class LineIndex {
public:
    LineIndex();

    // Throws std::bad_alloc, the index unchanged, when the memory is lacking.
    void rebuild(std::string_view text);

    // The lines an edit touches, found before the edit and applied after it,
    // so that the memory is had before the text changes.
    class Patch {
    public:
        // How many lines the text has more (or fewer) after the edit.
        [[nodiscard]] std::ptrdiff_t line_delta() const noexcept
        {
            return static_cast<std::ptrdiff_t>(starts_.size()) - static_cast<std::ptrdiff_t>(old_lines_);
        }

    private:
        friend class LineIndex;
        std::size_t first_ = 0; // the first line touched, whose start stays
        std::size_t old_lines_ = 0; // lines after it that the edit replaces
        std::vector<std::uint32_t> starts_; // their new starts
        std::ptrdiff_t delta_ = 0; // how the lines after them move
    };
    // For replacing `removed` bytes at `at` of `text` (the text now) by
    // `inserted`. Throws std::bad_alloc, nothing changed.
    [[nodiscard]] Patch patch(
        std::string_view text, std::size_t at, std::size_t removed, std::string_view inserted);
    // Once the text has changed as the patch says; never fails.
    void apply(Patch&& patch) noexcept;

    [[nodiscard]] std::size_t lines() const noexcept { return starts_.size(); }
    [[nodiscard]] std::size_t start(std::size_t line) const noexcept { return starts_[line]; }
    // The line that holds the byte at `offset` (the last line for the end).
    [[nodiscard]] std::size_t line_of(std::size_t offset) const noexcept;

private:
    std::vector<std::uint32_t> starts_;
};

} // namespace kelvadrin::text
