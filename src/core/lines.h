// A script's text as the text boxes hold it: lines separated by CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvadrin {

inline constexpr std::string_view crlf = "\r\n";

// Walks the lines of a text split at CR LF. A last line that is empty does not
// count, so "" has no lines, "A" and "A\r\n" one, "A\r\n\r\n" two. A lone CR
// or LF is part of its line.
class LineReader {
public:
    explicit LineReader(std::string_view text) noexcept
        : rest_(text)
    {
    }

    // Gives the next line without its break; false at the end.
    bool next(std::string_view& line) noexcept
    {
        if (rest_.empty())
            return false;
        const std::size_t end = rest_.find(crlf);
        if (end == std::string_view::npos) {
            line = rest_;
            rest_ = {};
        } else {
            line = rest_.substr(0, end);
            rest_.remove_prefix(end + crlf.size());
        }
        return true;
    }

private:
    std::string_view rest_;
};

[[nodiscard]] std::size_t count_lines(std::string_view text) noexcept;

// Each counted line followed by CR LF, the last one included.
[[nodiscard]] std::string copy_lines(std::string_view text);

// A loaded file's bytes as a box holds them: cut before the first NUL, and
// every line break made CR LF (a lone CR and a lone LF each become CR LF).
[[nodiscard]] std::string normalize_line_breaks(std::string_view bytes);

} // namespace kelvadrin
