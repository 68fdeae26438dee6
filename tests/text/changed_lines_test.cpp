#include "ChangedLines.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin::text {
namespace {

TEST(ChangedLines, LinesThatDiffer)
{
    struct Case {
        std::string before, after;
        std::vector<std::size_t> changed;
    };
    const Case cases[] = {
        {"", "", {}},
        {"a\r\nb", "a\r\nb\r\n", {}}, // the copy's last break is no change
        {"a\r\nb\r\nc", "a\r\nB\r\nc\r\n", {1}},
        {"a", "a\r\nb\r\n", {1}}, // a line the source lacks
        {"a\r\nb\r\nc\r\n", "x\r\n", {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(changed_lines(c.before, c.after), c.changed) << testing::PrintToString(c.before);
}

} // namespace
} // namespace kelvadrin::text
