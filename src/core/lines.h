// A script's text as the text boxes hold it: lines separated by CR LF.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvadrin {

inline constexpr std::string_view crlf = "\r\n";

// Walks the lines of a text split at CR LF. A last line that is empty does not
// count, so "" has no lines, "A" and "A\r\n" one, "A\r\n\r\n" two. A lone CR
// or LF is part of its line.
//
// The line breaks are found 64 bytes at a time, as a mask with a bit for
// each LF that follows a CR: lines are short, and a search started afresh
// for each of them costs more than the line itself.
class LineReader {
public:
    explicit LineReader(std::string_view text) noexcept
        : next_(text.data())
        , end_(text.data() + text.size())
        , block_(text.data())
    {
        if (!text.empty())
            breaks_ = break_mask(block_, end_, false);
    }

    // Gives the next line without its break; false at the end.
    bool next(std::string_view& line) noexcept
    {
        if (next_ == end_)
            return false;
        while (breaks_ == 0) {
            // The pointer never leaves the text, not even to compare.
            if (end_ - block_ <= 64) {
                line = {next_, static_cast<std::size_t>(end_ - next_)};
                next_ = end_;
                return true;
            }
            const bool cr_last = block_[63] == '\r';
            block_ += 64;
            breaks_ = break_mask(block_, end_, cr_last);
        }
        const char* const lf = block_ + std::countr_zero(breaks_);
        breaks_ &= breaks_ - 1;
        line = {next_, static_cast<std::size_t>(lf - 1 - next_)};
        next_ = lf + 1;
        return true;
    }

private:
    // A bit for each LF among the (up to) 64 bytes at `block` that follows a
    // CR, the one before the block included when `cr_before`.
    static std::uint64_t break_mask(const char* block, const char* end, bool cr_before) noexcept;

    const char* next_;
    const char* end_;
    const char* block_;
    std::uint64_t breaks_ = 0;
};

// Each counted line followed by CR LF, the last one included.
[[nodiscard]] std::string copy_lines(std::string_view text);

// The lines a box shows for the text, by the rule LineReader walks them.
[[nodiscard]] std::size_t count_lines(std::string_view text) noexcept;

// The line, counted from 1, that holds the first NUL byte of `bytes`, with
// line breaks counted as loading makes them (CR LF, a lone CR, a lone LF);
// 0 when there is none.
[[nodiscard]] std::size_t line_of_first_nul(std::string_view bytes) noexcept;

// A loaded file's bytes as a box holds them, every line break made CR LF (a
// lone CR and a lone LF each become CR LF). The bytes hold no NUL: a file
// that holds one is no script and is refused before this (line_of_first_nul).
[[nodiscard]] std::string normalize_line_breaks(std::string_view bytes);

// For bytes that hold no NUL: the size they have once their line breaks are
// made CR LF (their own size when every CR is followed by LF and every LF
// preceded by CR), and the text so made, written to `out`, which has room for
// that size and normalize_scratch bytes more, which it may overwrite; returns
// the end of the text. Found 64 bytes at a time.
[[nodiscard]] std::size_t normalized_size(std::string_view bytes) noexcept;
inline constexpr std::size_t normalize_scratch = 64;
char* normalize_line_breaks(std::string_view bytes, char* out) noexcept;

} // namespace kelvadrin
