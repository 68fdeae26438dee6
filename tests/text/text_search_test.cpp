/*
 * Runs one table of searches over a fixed text and compares the byte range each one gives,
 * covering direction, the wrap at both ends, case folding and searches that find nothing.
 */
#include "TextSearch.h"

#include "CharacterTable.h"

#include <gtest/gtest.h>

namespace kelvadrin::text {
namespace {

TEST(TextSearch, Finds)
{
    ByteCharacters lower = windows_1252();
    for (char16_t& c : lower) {
        // Adding 0x20 gives the small letter, as 0xDC becomes 0xFC; 0xD7 is the multiplication
        // sign and would turn into the division sign, so it is left out.
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c = static_cast<char16_t>(c + 0x20);
    }
    const CharacterTable table(windows_1252(), lower);
    struct Case {
        const char* name;
        std::string needle;
        std::size_t from;
        Direction direction;
        bool any_case;
        std::optional<Range> found;
    };
    // "bunker" at 0 and at 21, "Bunker" at 11, "Überlauf" at 31.
    const std::string text = "bunker 1\r\nxBunker 2\r\nbunker 3\r\n\xDC"
                             "berlauf";
    // Ranges are half open and count bytes, CR and LF included. Backwards, a match has to end by
    // the caret: from 3, the one at 0 runs to 6, so the search goes round to 21.
    const Case cases[] = {
        {"the first from the start", "bunker", 0, Direction::forward, false, Range{0, 6}},
        {"the next after the caret", "bunker", 1, Direction::forward, false, Range{21, 27}},
        {"any case", "bunker", 1, Direction::forward, true, Range{11, 17}},
        {"round the end", "bunker", 22, Direction::forward, false, Range{0, 6}},
        {"backwards", "bunker", 21, Direction::backward, false, Range{0, 6}},
        {"backwards round the start", "bunker", 3, Direction::backward, false, Range{21, 27}},
        {"backwards in any case", "BUNKER", 21, Direction::backward, true, Range{11, 17}},
        {"letters beyond ASCII in any case",
            "\xFC"
            "ber",
            0, Direction::forward, true, Range{31, 35}},
        {"across a line break", "1\r\nx", 0, Direction::forward, false, Range{7, 11}},
        {"nothing", "tower", 0, Direction::forward, true, std::nullopt},
        {"an empty needle finds nothing", "", 0, Direction::forward, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a folded table the case counts, so the capital B at 11 is passed over.
        EXPECT_EQ(find(text, c.needle, c.from, c.direction, c.any_case ? &table.folded() : nullptr), c.found);
    }
}

} // namespace
} // namespace kelvadrin::text
