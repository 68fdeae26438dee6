// The extended arithmetic gives the same bytes whatever precision the
// calling thread's x87 unit was left at (Windows threads may run at 53 bits).
#include "extended.h"
#include "number_read.h"
#include "shift.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>

namespace kelvadrin {
namespace {

// The precision control of the x87 control word: 0b10 is 53 bits. Returns
// the word so set.
unsigned short set_double_precision() noexcept
{
    auto word = static_cast<unsigned short>((x87_control_word() & ~0x0300U) | 0x0200U);
    __asm__ __volatile__("fldcw %0" : : "m"(word));
    return word;
}

// Long coordinates and offsets, whose sums lose their last bits when each
// extended step is rounded to a double's precision.
std::string long_number_script()
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> digit(0, 9);
    const auto number = [&](int whole, int fraction) {
        std::string text;
        for (int i = 0; i < whole; ++i)
            text += static_cast<char>('0' + digit(random));
        text += '.';
        for (int i = 0; i < fraction; ++i)
            text += static_cast<char>('0' + digit(random));
        return text;
    };
    std::string script;
    for (int line = 0; line < 2000; ++line)
        script += "Object.absolutePosition " + number(4, 13) + "/" + number(2, 15) + "/-" + number(1, 18) + "\r\n";
    return script;
}

TEST(ExtendedPrecision, ShiftIsTheSameOnAThreadAtDoublePrecision)
{
    const std::string script = long_number_script();
    const OffsetTexts offsets{"0,1", "1234,56789012345678", "-0,333333333333333333"};
    const ShiftResult expected = shift_positions(script, offsets, ',');
    ShiftResult reduced;
    unsigned short set = 0, after = 0;
    std::thread([&] {
        set = set_double_precision();
        reduced = shift_positions(script, offsets, ',');
        after = x87_control_word();
    }).join();
    EXPECT_FALSE(expected.failure);
    EXPECT_TRUE(reduced.text == expected.text);
    EXPECT_EQ(after, set) << "the thread's precision is given back";
}

TEST(ExtendedPrecision, ReadingIsTheSameOnAThreadAtDoublePrecision)
{
    const char* const texts[] = {"0,1", "1234,56789012345678", "-0,333333333333333333", "1E-300", "123456789,123456789"};
    for (const char* text : texts) {
        const Extended expected = read_number(text, ',').value;
        Extended reduced = 0;
        unsigned short set = 0, after = 0;
        std::thread([&] {
            set = set_double_precision();
            reduced = read_number(text, ',').value;
            after = x87_control_word();
        }).join();
        EXPECT_EQ(reduced, expected) << text;
        EXPECT_EQ(after, set) << text;
    }
}

} // namespace
} // namespace kelvadrin
