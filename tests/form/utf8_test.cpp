/*
 * Reads one UTF-8 character at offset 0 of each table row and, where the bytes are valid, writes
 * the code back with append_utf8 to get the same bytes.
 */
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin {
namespace {

TEST(Utf8, ReadsValidAndRejectsInvalidForms)
{
    struct Case {
        std::string bytes;
        char32_t code;
        // A rejected form is expected to have size 1 however long it is: E0 80 AF gives 1, not 3.
        std::size_t size;
        bool valid;
    };
    const Case cases[] = {
        {"A", U'A', 1, true},
        {"\u00F6", U'\u00F6', 2, true},
        {"\u20AC", U'\u20AC', 3, true},
        {"\U0010FFFF", U'\U0010FFFF', 4, true},
        {"\xC0\x80", 0, 1, false}, // overlong
        {"\xE0\x80\xAF", 0, 1, false}, // overlong
        {"\xED\xA0\x80", 0, 1, false}, // a surrogate
        {"\xF4\x90\x80\x80", 0, 1, false}, // above U+10FFFF
        {"\xE2\x82", 0, 1, false}, // cut short
        {"\xC3(", 0, 1, false},
        {"\x80", 0, 1, false},
        {"\xFF", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const Utf8Character read = read_utf8(c.bytes, 0);
        EXPECT_EQ(read.valid, c.valid);
        EXPECT_EQ(read.size, c.size);
        // The 0 in the invalid rows is a filler, so the code is compared for valid rows alone.
        if (c.valid) {
            EXPECT_EQ(read.code, c.code);
            std::string written;
            append_utf8(written, c.code);
            EXPECT_EQ(written, c.bytes);
        }
    }
}

} // namespace
} // namespace kelvadrin
