#include "messages.h"

#include <gtest/gtest.h>

namespace kelvadrin {
namespace {

TEST(Messages, InvalidNumberKeepsTheTextAsRead)
{
    EXPECT_EQ(invalid_number_message(" 1,5x "), "' 1,5x ' is not a valid floating point value");
    EXPECT_EQ(invalid_number_message(""), "'' is not a valid floating point value");
}

TEST(Messages, FullStopFollowsLettersDigitsAndHighCharacters)
{
    for (const char32_t c : {U'a', U'Z', U'0', U'9', U'/', U':', U'~', U'\u00E9', U'\u20AC'})
        EXPECT_TRUE(needs_full_stop(c)) << static_cast<unsigned>(c);
    for (const char32_t c : {U'\0', U'\t', U' ', U'!', U'\'', U')', U',', U'-', U'.'})
        EXPECT_FALSE(needs_full_stop(c)) << static_cast<unsigned>(c);
}

} // namespace
} // namespace kelvadrin
