/*
 * Checks that the invalid-number message quotes the text unchanged, outer spaces included, even
 * when it is empty.
 */
#include "messages.h"

#include <gtest/gtest.h>

namespace kelvadrin {
namespace {

TEST(Messages, InvalidNumberKeepsTheTextAsRead)
{
    EXPECT_EQ(invalid_number_message(" 1,5x "), "' 1,5x ' is not a valid floating point value");
    EXPECT_EQ(invalid_number_message(""), "'' is not a valid floating point value");
}

} // namespace
} // namespace kelvadrin
