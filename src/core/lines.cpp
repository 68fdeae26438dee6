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
    std::size_t start = 0;
    for (std::size_t brk; (brk = bytes.find_first_of("\r\n", start)) != std::string_view::npos;) {
        text.append(bytes, start, brk - start);
        text += crlf;
        const bool pair = bytes[brk] == '\r' && brk + 1 < bytes.size() && bytes[brk + 1] == '\n';
        start = brk + (pair ? 2 : 1);
    }
    text.append(bytes, start);
    return text;
}

} // namespace kelvadrin
