// What shifting a script of one line must give, for the line tables.
#pragma once

#include "shift.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvadrin {

// `failure` is the message expected, empty when the line shifts.
inline void expect_line_result(
    const ShiftResult& r, const std::string& result, const std::string& working, const std::string& failure)
{
    EXPECT_EQ(r.text, result + "\r\n");
    EXPECT_EQ(r.working_text, working);
    if (failure.empty()) {
        EXPECT_FALSE(r.failure) << r.failure->message;
    } else {
        ASSERT_TRUE(r.failure);
        EXPECT_EQ(r.failure->message, failure);
        EXPECT_EQ(r.failure->line, 0U);
    }
}

} // namespace kelvadrin
