// A script's text as the text boxes hold it: lines separated by CR LF.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace kelvadrin {

inline constexpr std::string_view crlf = "\r\n";

// Where a text's lines end.
enum class LineBreaks {
    // A box's text: lines end at CR LF; a lone CR or LF is part of its line.
    crlf_only,
    // A file's bytes: CR LF, a lone CR and a lone LF each end a line, so the
    // lines are those the text has once loading has made every break CR LF.
    any,
};

// A bit for each CR and each LF among 64 bytes.
struct BreakBytes {
    std::uint64_t crs = 0;
    std::uint64_t lfs = 0;
};

// Those of the 64 bytes at `p`. Inline: a script's lines are found 64 bytes
// at a time, and a call for each block adds a tenth to finding its breaks.
[[nodiscard]] inline BreakBytes break_bytes(const char* p) noexcept
{
    BreakBytes found;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (std::size_t i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto crs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
        const auto lfs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        found.crs |= std::uint64_t{crs} << (16 * i);
        found.lfs |= std::uint64_t{lfs} << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i) {
        found.crs |= std::uint64_t{p[i] == '\r'} << i;
        found.lfs |= std::uint64_t{p[i] == '\n'} << i;
    }
#endif
    return found;
}

// Those of the fewer than 64 bytes from `block` to `end`.
[[nodiscard]] BreakBytes last_break_bytes(const char* block, const char* end) noexcept;

// Those of the (up to) 64 bytes at `block`, before `end`.
[[nodiscard]] inline BreakBytes break_bytes(const char* block, const char* end) noexcept
{
    return end - block >= 64 ? break_bytes(block) : last_break_bytes(block, end);
}

// A bit for each byte of a block that ends a line break: for crlf_breaks an
// LF after a CR (the byte before the block, when `cr_before`, included), for
// any_breaks every LF and each CR that no LF follows (the byte after the
// block, when `lf_after`, included).
[[nodiscard]] inline std::uint64_t crlf_breaks(BreakBytes found, bool cr_before) noexcept
{
    return found.lfs & (found.crs << 1 | std::uint64_t{cr_before});
}
[[nodiscard]] inline std::uint64_t any_breaks(BreakBytes found, bool lf_after) noexcept
{
    return found.lfs | (found.crs & ~(found.lfs >> 1 | std::uint64_t{lf_after} << 63));
}

// Walks the lines of a text. A last line that is empty does not count, so ""
// has no lines, "A" and "A\r\n" one, "A\r\n\r\n" two.
//
// The line breaks are found 64 bytes at a time, as a mask with a bit for
// the last byte of each break: lines are short, and a search started afresh
// for each of them costs more than the line itself.
template <LineBreaks Breaks = LineBreaks::crlf_only> class LineReader {
public:
    explicit LineReader(std::string_view text) noexcept
        : next_(text.data())
        , end_(text.data() + text.size())
        , block_(text.data())
    {
        if (!text.empty())
            breaks_ = break_mask(false);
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
            breaks_ = break_mask(cr_last);
        }
        const char* const last = block_ + std::countr_zero(breaks_);
        breaks_ &= breaks_ - 1;
        // A CR LF's CR is the break's too; before a lone LF or CR, the line's.
        const bool pair
            = Breaks == LineBreaks::crlf_only || (*last == '\n' && last != next_ && last[-1] == '\r');
        lone_breaks_ = lone_breaks_ || !pair;
        line = {next_, static_cast<std::size_t>(last - (pair ? 1 : 0) - next_)};
        next_ = last + 1;
        return true;
    }

    // Whether a line so far ended in a lone CR or LF (only with any).
    [[nodiscard]] bool lone_breaks() const noexcept { return lone_breaks_; }

private:
    [[nodiscard]] std::uint64_t break_mask(bool cr_before) const noexcept
    {
        if constexpr (Breaks == LineBreaks::crlf_only) {
            return crlf_breaks(break_bytes(block_, end_), cr_before);
        } else {
            const bool lf_after = end_ - block_ > 64 && block_[64] == '\n';
            return any_breaks(break_bytes(block_, end_), lf_after);
        }
    }

    const char* next_;
    const char* end_;
    const char* block_;
    std::uint64_t breaks_ = 0;
    bool lone_breaks_ = false;
};

// `text` cut into pieces of about `size` bytes, each but the last ending
// after a line break (for any: after an LF, or after a CR that no LF
// follows), so that each piece has the lines the whole text has there.
[[nodiscard]] std::vector<std::string_view> cut_after_line_breaks(
    std::string_view text, std::size_t size, LineBreaks breaks);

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

// Copies the bytes of `text` from `begin` to `end` to `out` with every line
// break made CR LF, as normalize_line_breaks does for the whole text, and
// returns the end of the copy; `out` has room for twice as many bytes. A
// break is told by the text around it, so the bytes may begin and end
// anywhere, between the CR and the LF of a pair too.
char* copy_with_crlf(char* out, std::string_view text, std::size_t begin, std::size_t end) noexcept;

} // namespace kelvadrin
