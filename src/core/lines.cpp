#include "lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelvadrin {
namespace {

// A bit for each line break among the 64 bytes from `at` that is not CR LF:
// an LF with no CR before it, a CR with no LF after it.
std::uint64_t lone_breaks(std::string_view text, std::size_t at) noexcept
{
    const BreakBytes found = break_bytes(text.data() + at, text.data() + text.size());
    const bool cr_before = at > 0 && text[at - 1] == '\r';
    const bool lf_after = at + 64 < text.size() && text[at + 64] == '\n';
    return (found.lfs & ~(found.crs << 1 | std::uint64_t{cr_before}))
        | (found.crs & ~(found.lfs >> 1 | std::uint64_t{lf_after} << 63));
}

} // namespace

BreakBytes last_break_bytes(const char* block, const char* end) noexcept
{
    // Padded with bytes that are no line break.
    char padded[64] = {};
    std::memcpy(padded, block, static_cast<std::size_t>(end - block));
    return break_bytes(padded);
}

std::vector<std::string_view> cut_after_line_breaks(
    std::string_view text, std::size_t size, LineBreaks breaks)
{
    size = std::max<std::size_t>(size, 1);
    std::vector<std::string_view> pieces;
    while (text.size() > size) {
        std::size_t end = std::string_view::npos;
        if (breaks == LineBreaks::crlf_only) {
            end = text.find(crlf, size - 1);
            end = end == std::string_view::npos ? end : end + 1;
        } else {
            end = text.find('\n', size - 1);
            if (end == std::string_view::npos)
                end = text.find('\r', size - 1); // with no LF after it, a lone CR
        }
        if (end == std::string_view::npos || end + 1 >= text.size())
            break;
        pieces.push_back(text.substr(0, end + 1));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::size_t count_lines(std::string_view text) noexcept
{
    LineReader reader(text);
    std::size_t count = 0;
    for (std::string_view line; reader.next(line);)
        ++count;
    return count;
}

std::size_t line_of_first_nul(std::string_view bytes) noexcept
{
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos)
        return 0;
    std::size_t line = 1;
    for (std::size_t i = 0; i < nul; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n')) // bytes[nul] ends the search
            ++line;
    }
    return line;
}

std::string copy_lines(std::string_view text)
{
    std::string copy;
    copy.reserve(text.size() + crlf.size());
    LineReader reader(text);
    for (std::string_view line; reader.next(line);) {
        copy += line;
        copy += crlf;
    }
    return copy;
}

std::size_t normalized_size(std::string_view bytes) noexcept
{
    std::size_t size = bytes.size();
    // Counted bit by bit: blocks have none or a few, and without a popcnt
    // instruction std::popcount is a call.
    for (std::size_t block = 0; block < bytes.size(); block += 64) {
        for (std::uint64_t breaks = lone_breaks(bytes, block); breaks != 0; breaks &= breaks - 1)
            ++size;
    }
    return size;
}

char* normalize_line_breaks(std::string_view bytes, char* out) noexcept
{
    for (std::size_t block = 0; block < bytes.size(); block += 64) {
        // Copied in whole 64-byte moves from a staging copy of the block,
        // the end of each move written over by the next: copies of varying
        // length are calls, and LF scripts have one or two breaks a block.
        char stage[128];
        std::memcpy(stage, bytes.data() + block, std::min<std::size_t>(64, bytes.size() - block));
        std::size_t copied = 0;
        for (std::uint64_t breaks = lone_breaks(bytes, block); breaks != 0; breaks &= breaks - 1) {
            const auto at = static_cast<std::size_t>(std::countr_zero(breaks));
            std::memcpy(out, stage + copied, 64);
            out += at - copied;
            *out++ = '\r';
            *out++ = '\n';
            copied = at + 1;
        }
        std::memcpy(out, stage + copied, 64);
        out += std::min<std::size_t>(64, bytes.size() - block) - copied;
    }
    return out;
}

char* copy_with_crlf(char* out, std::string_view text, std::size_t begin, std::size_t end) noexcept
{
    // The bytes up to each lone break in one piece: a script's lines are
    // short. The blocks are the text's, so that a short run costs no copy
    // of its bytes to pad them; the breaks past `end` do not count.
    std::size_t copied = begin;
    for (std::size_t block = begin; block < end; block += 64) {
        std::uint64_t breaks = lone_breaks(text, block);
        if (end - block < 64)
            breaks &= (std::uint64_t{1} << (end - block)) - 1;
        for (; breaks != 0; breaks &= breaks - 1) {
            const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(breaks));
            std::memcpy(out, text.data() + copied, at - copied);
            out += at - copied;
            *out++ = '\r';
            *out++ = '\n';
            copied = at + 1;
        }
    }
    if (end > copied)
        std::memcpy(out, text.data() + copied, end - copied);
    return out + (end - copied);
}

std::string normalize_line_breaks(std::string_view bytes)
{
    const std::size_t size = normalized_size(bytes);
    std::string text(size + normalize_scratch, '\0');
    normalize_line_breaks(bytes, text.data());
    text.resize(size);
    return text;
}

} // namespace kelvadrin
