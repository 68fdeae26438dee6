/*
 * Compares two texts line by line at equal positions, without realigning after an inserted or
 * removed line.
 */
#include "ChangedLines.h"

#include "lines.h"

namespace kelvadrin::text {

std::vector<std::size_t> changed_lines(std::string_view before, std::string_view after)
{
    std::vector<std::size_t> changed;
    LineReader old_lines(before);
    LineReader new_lines(after);
    std::string_view old_line, new_line;
    // Lines that only `before` has past the end of `after` go unreported.
    for (std::size_t line = 0; new_lines.next(new_line); ++line) {
        if (!old_lines.next(old_line) || old_line != new_line)
            changed.push_back(line);
    }
    return changed;
}

} // namespace kelvadrin::text
