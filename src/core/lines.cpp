#include "lines.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace kelvadrin {
namespace {

// A bit for each of the 64 bytes at `p` that equals `c`.
std::uint64_t byte_mask(const char* p, char c) noexcept
{
    std::uint64_t mask = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i pattern = _mm_set1_epi8(c);
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
        mask |= std::uint64_t{bits} << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i)
        mask |= std::uint64_t{p[i] == c} << i;
#endif
    return mask;
}

} // namespace

std::uint64_t LineReader::break_mask(const char* block, const char* end, bool cr_before) noexcept
{
    const char* bytes = block;
    char padded[64];
    if (end - block < 64) {
        // The last bytes, padded with bytes that are no line break.
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, block, static_cast<std::size_t>(end - block));
        bytes = padded;
    }
    const std::uint64_t crs = byte_mask(bytes, '\r');
    return byte_mask(bytes, '\n') & (crs << 1 | std::uint64_t{cr_before});
}

std::size_t count_lines(std::string_view text) noexcept
{
    LineReader reader(text);
    std::size_t count = 0;
    for (std::string_view line; reader.next(line);)
        ++count;
    return count;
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

std::string normalize_line_breaks(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16 + crlf.size());
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end) {
        // A plain loop: a search for either of two bytes would look at each
        // byte twice.
        const char* brk = p;
        while (brk != end && *brk != '\r' && *brk != '\n')
            ++brk;
        text.append(p, brk);
        if (brk == end)
            break;
        text += crlf;
        const bool pair = *brk == '\r' && brk + 1 != end && brk[1] == '\n';
        p = brk + (pair ? 2 : 1);
    }
    return text;
}

bool has_box_line_breaks(std::string_view bytes) noexcept
{
    if (bytes.empty())
        return true;
    if (bytes.front() == '\n' || bytes.back() == '\r' || bytes.find('\0') != std::string_view::npos)
        return false;
    // No early exit: a plain loop over all bytes is compiled to take many at a time.
    unsigned unpaired = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        unpaired |= static_cast<unsigned>(bytes[i] == '\r') ^ static_cast<unsigned>(bytes[i + 1] == '\n');
    return unpaired == 0;
}

} // namespace kelvadrin
