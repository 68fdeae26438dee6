/*
 * Makes a window title from the program's path: the file name up to its first dot, its first
 * character kept and the rest in small letters. The case table is its own, so the result does not
 * depend on the locale.
 */
#include "WindowText.h"

#include "Utf8.h"

#include <cstdint>

namespace kelvadrin {
namespace {

// Capital letters and the distance to their small ones; in a range that
// alternates, only every other code (from `first`) is a capital.
struct CaseRange {
    char32_t first, last;
    std::int32_t offset;
    bool alternating;
};

// An alternating range must start on a capital, since parity counts from `first`: hence the break
// between 0x0137 and 0x0139, where capitals change from even codes to odd.
constexpr CaseRange capitals[] = {
    {U'A', U'Z', 32, false},
    {0x00C0, 0x00D6, 32, false},
    {0x00D8, 0x00DE, 32, false},
    {0x0100, 0x012F, 1, true},
    {0x0130, 0x0130, 0x0069 - 0x0130, false},
    {0x0132, 0x0137, 1, true},
    {0x0139, 0x0148, 1, true},
    {0x014A, 0x0177, 1, true},
    {0x0178, 0x0178, 0x00FF - 0x0178, false},
    {0x0179, 0x017E, 1, true},
    {0x0386, 0x0386, 38, false},
    {0x0388, 0x038A, 37, false},
    {0x038C, 0x038C, 64, false},
    {0x038E, 0x038F, 63, false},
    {0x0391, 0x03A1, 32, false},
    {0x03A3, 0x03AB, 32, false},
    {0x0400, 0x040F, 80, false},
    {0x0410, 0x042F, 32, false},
    {0x0460, 0x0481, 1, true},
    {0x048A, 0x04BF, 1, true},
    {0x04C0, 0x04C0, 15, false},
    {0x04C1, 0x04CE, 1, true},
    {0x04D0, 0x052F, 1, true},
    {0x0531, 0x0556, 48, false},
    {0x1E00, 0x1E95, 1, true},
    {0x1E9E, 0x1E9E, 0x00DF - 0x1E9E, false},
    {0x1EA0, 0x1EFF, 1, true},
    {0xFF21, 0xFF3A, 32, false},
};

char32_t lower_case(char32_t c)
{
    for (const CaseRange& range : capitals) {
        // 0x0139 lies 0 from its `first` and becomes 0x013A; 0x013A lies 1 from it and stays. The
        // sum is signed because offsets can be negative, as from 0x0178 down to 0x00FF.
        if (c >= range.first && c <= range.last && (!range.alternating || (c - range.first) % 2 == 0))
            return static_cast<char32_t>(static_cast<std::int32_t>(c) + range.offset);
    }
    return c;
}

} // namespace

std::string application_title_for(std::string_view program_path)
{
    // Without a separator npos + 1 wraps to 0, and the whole path is the name.
    std::string_view name = program_path.substr(program_path.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    std::string title;
    title.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Character c = read_utf8(name, at);
        // An invalid byte is copied unchanged, so no part of the name is lost.
        if (!c.valid)
            title += name[at];
        else
            append_utf8(title, at == 0 ? c.code : lower_case(c.code));
        at += c.size;
    }
    return title;
}

} // namespace kelvadrin
