#include "lines.h"

namespace kelvadrin {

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

} // namespace kelvadrin
