/*
 * Checks that bounded_title keeps up to title_length_limit units and puts the ellipsis after them,
 * not within the limit.
 */
#include "window_title.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin {
namespace {

TEST(WindowTitle, LongTextsCutWithAnEllipsis)
{
    const std::u16string limit(title_length_limit, u'x');
    EXPECT_EQ(bounded_title(std::u16string(u"Memo1")), u"Memo1");
    EXPECT_EQ(bounded_title(limit), limit);
    EXPECT_EQ(bounded_title(limit + u'y'), limit + u'\u2026');
    // A pair that the limit would cut goes whole.
    const std::u16string pair = limit.substr(1) + u"\U0001F600";
    // One x fewer plus two surrogates is one unit over, so a plain cut would leave half a pair.
    EXPECT_EQ(bounded_title(pair), limit.substr(1) + u'\u2026');
    EXPECT_EQ(bounded_title(std::wstring(1000, L'x')), std::wstring(title_length_limit, L'x') + L'\u2026');
}

} // namespace
} // namespace kelvadrin
