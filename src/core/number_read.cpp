// Reading numbers: the digits into 80-bit extended precision, scaled by the
// power of ten.
#include "number_read.h"

#include "number_digits.h"

#include <algorithm>
#include <cassert>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kelvadrin {
namespace {

// 10^0..10^27 are exact in extended; the rest are correctly rounded literals.
constexpr Extended small_powers[32] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L,
    1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};

// 10^(32 * 2^i).
constexpr Extended large_powers[8] = {1e32L, 1e64L, 1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
constexpr unsigned largest_power_exponent = 4096;

// 10^4932 is the largest power of ten an extended can hold.
constexpr std::int64_t max_finite_power = 4932;

// Beyond this the digits no longer fit a 64-bit integer after value * 10 + 9.
constexpr std::uint64_t exact_limit = (std::numeric_limits<std::uint64_t>::max() - 9) / 10;

// Well below the extended maximum (~1.19e4932), so value * 10 + digit cannot
// overflow; later digits only move the power.
constexpr Extended full_limit = 1e4900L;

// The digits of the number with the power of ten they are to be scaled by.
// While the digits fit 64 bits they are kept as an integer: extended holds
// every such integer exactly, so this matches accumulating in extended and
// keeps the common case off the x87 unit.
struct Mantissa {
    std::uint64_t exact = 0;
    Extended wide = 0;
    bool is_wide = false;
    bool full = false;
    std::int64_t power = 0;

    void add(unsigned digit, bool fraction) noexcept
    {
        if (!is_wide) {
            if (exact <= exact_limit) {
                exact = exact * 10 + digit;
                power -= fraction ? 1 : 0;
                return;
            }
            wide = static_cast<Extended>(exact);
            is_wide = true;
        }
        if (full || wide >= full_limit) {
            // Out of room: an integer digit still multiplies by ten, a
            // fraction digit is too small to matter.
            full = true;
            power += fraction ? 0 : 1;
            return;
        }
        wide = wide * 10 + static_cast<Extended>(digit);
        power -= fraction ? 1 : 0;
    }

    [[nodiscard]] Extended value() const noexcept { return is_wide ? wide : static_cast<Extended>(exact); }
};

const char* read_digits(const char* p, const char* end, Mantissa& m, bool fraction) noexcept
{
    for (; p != end; ++p) {
        const unsigned digit = digit_of(*p);
        if (digit > 9)
            break;
        m.add(digit, fraction);
    }
    return p;
}

// `p` points just past the "E". Returns nullptr when a digit is left once the
// exponent has reached 500, which also keeps the exponent small.
const char* read_exponent(const char* p, const char* end, int& exponent) noexcept
{
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int value = 0;
    for (; p != end && value < 500; ++p) {
        const unsigned digit = digit_of(*p);
        if (digit > 9)
            break;
        value = value * 10 + static_cast<int>(digit);
    }
    if (p != end && digit_of(*p) <= 9)
        return nullptr;
    exponent = negative ? -value : value;
    return p;
}

// 10^k for k below 8192; infinite once k passes max_finite_power.
Extended power_of_ten(unsigned k) noexcept
{
    Extended result = small_powers[k & 31U];
    for (unsigned i = 0; i < 8; ++i) {
        if ((k & (32U << i)) != 0)
            result *= large_powers[i];
    }
    return result;
}

// `value` is zero or between 1 and about 1e4901, never infinite.
Extended scale(Extended value, std::int64_t power) noexcept
{
    if (value == 0 || power == 0)
        return value;
    if (power > 0) {
        const auto k = static_cast<unsigned>(std::min(power, max_finite_power + 1));
        return value * power_of_ten(k);
    }
    std::int64_t k = -power;
    // Even the largest value would fall below the smallest subnormal.
    if (k > 2 * max_finite_power + 100)
        return 0;
    // Dividing by an overflowed 10^k would give zero for quotients an
    // extended can still hold, so take the excess off first.
    while (k > max_finite_power) {
        value /= large_powers[7];
        k -= largest_power_exponent;
    }
    return value / power_of_ten(static_cast<unsigned>(k));
}


// The eight bytes from `p` as one word, the first byte lowest, whatever the
// machine's order; where the buffer ends sooner, zeros (no digits) stand for
// the bytes past its end, which are never loaded.
std::uint64_t load_word(const char* p, const char* end) noexcept
{
    std::uint64_t word = 0;
    if (end - p >= 8) {
        std::memcpy(&word, p, sizeof word);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        return word;
    }
    // Byte by byte: a copy of a varying length would be a library call.
    for (int i = 0; p + i != end; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return word;
}

// How many of the word's bytes, from the first, are decimal digits (0 to 8),
// found for all eight at once.
// A carry from a byte that is not a digit only reaches the bytes after it.
int leading_digits(std::uint64_t word) noexcept
{
    const std::uint64_t high = 0xF0 * each_byte;
    const std::uint64_t other
        = ((word & high) ^ (0x30 * each_byte)) | (((word + 0x06 * each_byte) & high) ^ (0x30 * each_byte));
    // The top bit of each byte that is not a digit.
    const std::uint64_t marks
        = (((other & (0x7F * each_byte)) + 0x7F * each_byte) | other) & (0x80 * each_byte);
    return marks == 0 ? 8 : std::countr_zero(marks) / 8;
}

// The value of the first `count` digits of the word (0 to 8 of them).
std::uint32_t digits_value(std::uint64_t word, int count) noexcept
{
    // Moved so the digits end in the top byte: the bytes after them drop out
    // and zeros take their place in front, which leaves the value alone. Two
    // shifts, as a shift by 64 would be undefined.
    std::uint64_t digits = ((word - 0x30 * each_byte) << (8 * (7 - count))) << 8;
    // Pairs of digits, then fours, then all eight.
    digits = (digits * (10 * 256 + 1)) >> 8;
    digits = ((digits & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
    return static_cast<std::uint32_t>(
        ((digits & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32);
}

constexpr std::uint64_t powers_of_10[9]
    = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// Reads the number with `is_separator` telling the decimal point. The usual
// case (up to seven digits either side of the point, no exponent, no spaces
// after) takes a short way, a word at a time without a branch per digit, as
// fast_float's parse_eight_digits does (SWAR: SIMD within a register): the
// digits fit 64 bits and the power of ten is one exact table entry, so the
// value is the one the digit-by-digit reading below would reach.
// Words are loaded from the buffer that ends at `load_end`; only the text's
// own bytes count.
template <class IsSeparator>
NumberRead read_with(std::string_view text, const char* load_end, IsSeparator is_separator) noexcept
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ')
        ++p;
    // Without branches, as signs come in no order the processor could learn.
    bool negative = false;
    if (p != end) {
        negative = *p == '-';
        p += int{negative} | int{*p == '+'};
    }
    if (p == end || (digit_of(*p) > 9 && !is_separator(*p)))
        return {};

    const std::uint64_t whole_word = load_word(p, load_end);
    const auto whole = static_cast<int>(std::min<std::ptrdiff_t>(leading_digits(whole_word), end - p));
    const char* q = p + whole;
    const bool point = (q != end) && is_separator(*q);
    q += point ? 1 : 0;
    const std::uint64_t fraction_word = point ? load_word(q, load_end) : 0;
    const auto fraction = static_cast<int>(std::min<std::ptrdiff_t>(leading_digits(fraction_word), end - q));
    if (whole < 8 && fraction < 8 && q + fraction == end) {
        const std::uint64_t n = std::uint64_t{digits_value(whole_word, whole)} * powers_of_10[fraction]
            + digits_value(fraction_word, fraction);
        // Times 1 or -1, which is exact, rather than a branch on the sign.
        static constexpr Extended signs[2] = {1, -1};
        const auto digits = static_cast<Extended>(static_cast<std::int64_t>(n)); // below 10^14
        return {digits / small_powers[fraction] * signs[int{negative}], true};
    }

    Mantissa m;
    p = read_digits(p, end, m, false);
    if (p != end && is_separator(*p))
        p = read_digits(p + 1, end, m, true);
    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        p = read_exponent(p + 1, end, exponent);
        if (p == nullptr)
            return {};
    }
    while (p != end && *p == ' ')
        ++p;
    if (p != end)
        return {};

    const Extended value = scale(m.value(), m.power + exponent);
    return {negative ? -value : value, true};
}

} // namespace

NumberRead read_number(std::string_view text, char separator) noexcept
{
    const ExtendedPrecision precision;
    return read_with(text, text.data() + text.size(), [separator](char c) { return c == separator; });
}

NumberRead read_coordinate(std::string_view text, std::string_view buffer) noexcept
{
    assert(buffer.data() <= text.data() && text.data() + text.size() <= buffer.data() + buffer.size());
    return read_with(text, buffer.data() + buffer.size(), [](char c) { return c == '.' || c == ','; });
}

} // namespace kelvadrin
