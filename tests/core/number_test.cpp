#include "number_read.h"
#include "number_write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kelvadrin {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Rows whose digits fit 64 bits and whose power is at most 27 are computed with
// a single rounding, so they must match the correctly rounded literal exactly.
TEST(ReadNumber, ReadsAcceptedFormsExactly)
{
    struct Row {
        std::string_view text;
        char separator;
        Extended expected;
    };
    const Row rows[] = {
        {"0", ',', 0.0L},
        {" 12 ", ',', 12.0L},
        {"-0,5", ',', -0.5L},
        {"+,5", ',', 0.5L},
        {"5,", ',', 5.0L},
        {",", ',', 0.0L},
        {"-,", ',', 0.0L},
        {"1083,89", ',', 1083.89L},
        {"   -1083,891", ',', -1083.891L},
        {"0,1", ',', 0.1L},
        {"123456789,123456789", ',', 123456789.123456789L},
        {"1E", ',', 1.0L},
        {"1E-", ',', 1.0L},
        {"1e+2", ',', 100.0L},
        {"  -12,5e3  ", ',', -12500.0L},
        {"1,5E-7", ',', 1.5e-7L},
        {"1E27", ',', 1e27L},
        {"1E-27", ',', 1e-27L},
        {"1E0000005", ',', 1e5L},
        {"00000000000000000000000000042", ',', 42.0L},
        {",00000000000000000000000000042E29", ',', 42.0L},
        // Needs more than a double's 53 bits.
        {"9007199254740993", ',', 9007199254740993.0L},
        // 19 digits, the most the digits of a 64-bit integer hold.
        {"9999999999999999999", ',', 9999999999999999999.0L},
        {"0,1234567890123456789", ',', 0.1234567890123456789L},
        {"-12345678901234567,89", ',', -12345678901234567.89L},
        // Where the digits stop fitting 64 bits: 2^64 - 1 still exact,
        // 2^64 + 1 rounds to even.
        {"18446744073709551615", ',', 18446744073709551615.0L},
        {"18446744073709551617", ',', 18446744073709551616.0L},
        {"1.5", '.', 1.5L},
        {"-.25", '.', -0.25L},
        {"1093.89", '.', 1093.89L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const NumberRead read = read_number(row.text, row.separator);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.value, row.expected);
    }
}

TEST(ReadNumber, RejectsEverythingElse)
{
    struct Row {
        std::string_view text;
        char separator;
    };
    const Row rows[] = {
        {"", ','},
        {" ", ','},
        {"-", ','},
        {"+", ','},
        {" + ", ','},
        {"E5", ','},
        {"-E5", ','},
        {"- 5", ','},
        {"--1", ','},
        {"+-1", ','},
        {"1-", ','},
        {"1.5", ','},
        {"1,5", '.'},
        {"1,2,3", ','},
        {"1,,2", ','},
        {"1 000", ','},
        {"1 E5", ','},
        {"1E 5", ','},
        {"1E+-5", ','},
        {"1E5E5", ','},
        {"1E5,5", ','},
        {"\t1", ','},
        {"1\t", ','},
        {"12 // note", ','},
        {"0x10", ','},
        {"INF", ','},
        {"NAN", ','},
        {std::string_view("1\0", 2), ','},
        // The exponent has reached 500 with a digit still left.
        {"1E5000", ','},
        {"1E-5000", ','},
        {"1E500 0", ','},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(std::string(row.text)));
        EXPECT_FALSE(read_number(row.text, row.separator).ok);
    }
}

TEST(ReadCoordinate, TakesEitherDecimalPoint)
{
    struct Row {
        std::string_view text;
        bool ok;
        Extended expected;
    };
    const Row rows[] = {
        {"1083.89", true, 1083.89L},
        {"1083,89", true, 1083.89L},
        {" -2,25  ", true, -2.25L},
        {"5.", true, 5.0L},
        {",5", true, 0.5L},
        {"1.5E2", true, 150.0L},
        {"0.12345678901234567890", true, 0.12345678901234567890L},
        {"1.2,3", false, 0},
        {"1,,5", false, 0},
        {"1.5x", false, 0},
        {"1;5", false, 0},
        {"", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const NumberRead read = read_coordinate(row.text, row.text);
        ASSERT_EQ(read.ok, row.ok);
        if (row.ok) {
            EXPECT_EQ(read.value, row.expected);
        }
    }
}

// The word-wide way of reading must give what reading digit by digit gives
// ("E0" after a text sends it that way), whatever stands after the text in
// its buffer, and must load nothing past the buffer: each text also stands
// at the very end of its allocation, where the sanitizer build reports any
// load beyond it.
TEST(ReadNumber, WordWideWayAgreesAndStaysInTheText)
{
    std::mt19937 random(20261215);
    const std::string_view alphabet = "0123456789000999.-+ ";
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        SCOPED_TRACE(text);
        const auto exact = std::make_unique<char[]>(text.size());
        std::copy(text.begin(), text.end(), exact.get());
        const std::string_view at_the_end(exact.get(), text.size());
        const NumberRead read = read_number(at_the_end, '.');
        const NumberRead coordinate = read_coordinate(at_the_end, at_the_end);
        const std::string room = text + "1234567890123456789";
        const NumberRead followed = read_coordinate(std::string_view(room).substr(0, text.size()), room);
        ASSERT_EQ(coordinate.ok, read.ok);
        ASSERT_EQ(followed.ok, read.ok);
        if (!read.ok)
            continue;
        EXPECT_EQ(coordinate.value, read.value);
        EXPECT_EQ(followed.value, read.value);
        if (!text.ends_with(' ')) {
            const NumberRead digit_by_digit = read_number(text + "E0", '.');
            ASSERT_TRUE(digit_by_digit.ok);
            EXPECT_EQ(digit_by_digit.value, read.value);
        }
    }
}

std::string repeated(char c, std::size_t n)
{
    return std::string(n, c);
}

// Appends rather than using operator+, which trips a false -Wrestrict in g++ 12 at -O3.
std::string join(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

// Read and stored: overflow and underflow, the double boundaries, and texts
// long enough that the digits no longer fit an extended.
TEST(ReadNumber, StoresAsDouble)
{
    struct Row {
        std::string text;
        bool fits; // false: store_double reports overflow
        double expected;
        double tolerance; // relative; 0 means exactly
    };
    const Row rows[] = {
        {"1083,89", true, 1083.89, 0},
        {"-1083,891", true, -1083.891, 0},
        {"9007199254740993", true, 9007199254740992.0, 0},
        {"1,7976931348623157E308", true, std::numeric_limits<double>::max(), 0},
        {"1,797693134862316E308", false, 0, 0},
        // The largest double as written with 15 digits, rounded up past it.
        {"1,79769313486232E308", false, 0, 0},
        {"1E400", false, 0, 0},
        {"-1E400", false, 0, 0},
        {"1E500", false, 0, 0},
        {"1E4999", false, 0, 0},
        {"1e-400", true, 0, 0},
        {"-1E-500", true, 0, 0},
        {"2,2250738585072014E-308", true, std::numeric_limits<double>::min(), 0},
        {"3E-324", true, std::numeric_limits<double>::denorm_min(), 0},
        {"2E-324", true, 0, 0},
        // Zero times a power beyond extended range stays zero.
        {"0E4999", true, 0, 0},
        {join({"0,", repeated('0', 10000), "E499"}), true, 0, 0},
        {repeated('0', 10000), true, 0, 0},
        {repeated('9', 5000), false, 0, 0},
        {join({"0,", repeated('9', 10000)}), true, 1.0, 0},
        {join({"0,", repeated('3', 10000)}), true, 1.0 / 3, 0},
        {join({"0,", repeated('0', 10000), "1"}), true, 0, 0},
        // Digits past the extended range still count as powers of ten.
        {join({"1", repeated('0', 5000), "E-4999"}), true, 10.0, 1e-14},
        {join({"1", repeated('0', 5000), ",5E-4999"}), true, 10.0, 1e-14},
        // 10^4950 overflows extended, yet the quotient is representable.
        {join({"1", repeated('0', 4899), "E-4950"}), true, 1e-51, 1e-14},
        {join({"0,", repeated('0', 60), repeated('1', 4900)}), true, 1e-60 / 9, 1e-14},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        const NumberRead read = read_number(row.text, ',');
        ASSERT_TRUE(read.ok);
        double stored = 0;
        ASSERT_EQ(store_double(read.value, stored), row.fits);
        if (!row.fits)
            continue;
        if (row.tolerance == 0) {
            EXPECT_EQ(stored, row.expected);
        } else {
            EXPECT_NEAR(stored, row.expected, std::fabs(row.expected) * row.tolerance);
        }
    }
}

TEST(StoreDouble, RejectsInfinityAndNaN)
{
    double out = 0;
    EXPECT_FALSE(store_double(std::numeric_limits<Extended>::infinity(), out));
    EXPECT_FALSE(store_double(-std::numeric_limits<Extended>::infinity(), out));
    EXPECT_FALSE(store_double(std::numeric_limits<Extended>::quiet_NaN(), out));
    EXPECT_FALSE(store_double(std::numeric_limits<Extended>::max(), out));
    EXPECT_TRUE(store_double(std::numeric_limits<Extended>::denorm_min(), out));
    EXPECT_EQ(out, 0.0);
}

TEST(WriteNumber, WritesGeneralFormat)
{
    struct Row {
        double value;
        char separator;
        std::string_view expected;
    };
    const Row rows[] = {
        {0.0, ',', "0"},
        {-0.0, ',', "0"},
        {-0.5, ',', "-0,5"},
        {100.0, ',', "100"},
        {1083.89, ',', "1083,89"},
        {-1083.891, ',', "-1083,891"},
        {1093.89, '.', "1093.89"},
        // Whole numbers of millionths, of every width up to nine digits and
        // with every count of trailing zeros.
        {7.0, '.', "7"},
        {-7.05, '.', "-7.05"},
        {0.000123, '.', "0.000123"},
        {10.1, '.', "10.1"},
        {4096.0004, '.', "4096.0004"},
        {123456789.000001, '.', "123456789.000001"},
        {-999999999.99999, '.', "-999999999.99999"},
        {12345678.9, ',', "12345678,9"},
        {0.1 + 0.2, ',', "0,3"},
        {2.0 / 3, ',', "0,666666666666667"},
        {0.0001, ',', "0,0001"},
        {-0.000123456789012345678, ',', "-0,000123456789012346"},
        {0.00001, ',', "1E-5"},
        {1.5e-7, ',', "1,5E-7"},
        {1.5e-7, '.', "1.5E-7"},
        {999999999999999.0, ',', "999999999999999"},
        {1e15, ',', "1E15"},
        {-1e15, ',', "-1E15"},
        {1234567890123456.0, ',', "1,23456789012346E15"},
        {1e20, ',', "1E20"},
        {1e100, ',', "1E100"},
        {1.5e-300, ',', "1,5E-300"},
        {std::numeric_limits<double>::max(), ',', "1,79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), ',', "4,94065645841247E-324"},
        // An exact tie at the 16th digit rounds up, not to even.
        {1e14 + 0.5, ',', "100000000000001"},
        // Exactly 7.1060049405216449969..., which is ...500 at 18 digits.
        {7.106004940521645, ',', "7,10600494052165"},
        // Exactly 5.8240888926205149900..., which is ...499 at 18 digits.
        {5.824088892620515, ',', "5,82408889262051"},
        // Carries that add a digit, one of them into fixed notation and one
        // out of it.
        {9.999999999999999e22, ',', "1E23"},
        {1e23, ',', "1E23"},
        {0.00009999999999999999, ',', "0,0001"},
        {999999999999999.9, ',', "1E15"},
        {99999.99999999999, ',', "100000"},
        {infinity, ',', "INF"},
        {-infinity, ',', "-INF"},
        {not_a_number, ',', "NAN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        std::string out = "<";
        append_number(out, row.value, row.separator);
        EXPECT_EQ(out.front(), '<');
        EXPECT_EQ(std::string_view(out).substr(1), row.expected);
    }
}

// Writing, reading back and storing can lose digits but must land on a value
// that writes the same text again.
TEST(WriteNumber, RoundTripsThroughRead)
{
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> coordinate(-100000.0, 100000.0);
    for (int i = 0; i < 4000; ++i) {
        double value = 0;
        if (i % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
        } else {
            value = coordinate(random);
        }
        const char separator = i % 4 < 2 ? ',' : '.';
        const std::string text = write_number(value, separator);
        SCOPED_TRACE(text);
        const NumberRead read = read_number(text, separator);
        ASSERT_TRUE(read.ok);
        double stored = 0;
        ASSERT_TRUE(store_double(read.value, stored));
        EXPECT_EQ(write_number(stored, separator), text);
    }
}

} // namespace
} // namespace kelvadrin
