// Writing numbers: 18 exact significant digits, rounded half-up to 15, in
// fixed or scientific notation.
#include "number_write.h"

#include "number_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kelvadrin {
namespace {

// A positive magnitude to 18 significant digits, exactly and correctly rounded
// (ties to even): magnitude ~ n * 10^(exponent - 17), 10^17 <= n < 10^18.
struct Digits18 {
    std::uint64_t n;
    int exponent;
};

constexpr std::uint64_t ten_to_14 = 100'000'000'000'000;
constexpr std::uint64_t ten_to_15 = 1'000'000'000'000'000;
constexpr std::uint64_t ten_to_17 = 100'000'000'000'000'000;
constexpr std::uint64_t ten_to_18 = 1'000'000'000'000'000'000;

__extension__ using Wide = unsigned __int128;

constexpr auto wide_powers = [] {
    std::array<Wide, 23> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// For 1e-4 <= magnitude < 1e15, where nearly every coordinate lies. Such a
// magnitude is m * 2^-k with m < 2^53 and 3 <= k <= 66, so m * 10^s (s <= 22)
// and 10^18 * 2^k fit 128 bits and the rounding is done exactly in integers.
Digits18 exact_digits(double magnitude) noexcept
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int binary_exponent = static_cast<int>(bits >> 52) - 1023;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int k = 52 - binary_exponent;
    // floor(binary_exponent * log10(2)): floor(log10(magnitude)) is this or one more.
    int exponent = (binary_exponent * 78913) >> 18;
    Wide scaled = m * wide_powers[static_cast<std::size_t>(17 - exponent)];
    if (scaled >= (Wide{ten_to_18} << k)) {
        ++exponent;
        scaled = m * wide_powers[static_cast<std::size_t>(17 - exponent)];
    }
    Wide n = scaled >> k;
    const Wide rest = scaled - (n << k);
    const Wide half = Wide{1} << (k - 1);
    if (rest > half || (rest == half && (n & 1) != 0))
        ++n;
    // No double in this range lies close enough below a power of ten to get
    // here; kept so the result always has 18 digits.
    if (n == ten_to_18)
        return {ten_to_17, exponent + 1};
    return {static_cast<std::uint64_t>(n), exponent};
}

// Any finite positive magnitude, through the library's exact conversion.
Digits18 general_digits(double magnitude) noexcept
{
    // "d.ddddddddddddddddde+ddd"
    char buf[32];
    const char* const end
        = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17).ptr;
    std::uint64_t n = digit_of(buf[0]);
    for (const char* p = buf + 2; p != buf + 19; ++p)
        n = n * 10 + digit_of(*p);
    int exponent = 0;
    for (const char* p = buf + 21; p != end; ++p) {
        exponent = exponent * 10 + static_cast<int>(digit_of(*p));
    }
    return {n, buf[20] == '-' ? -exponent : exponent};
}

constexpr char digit_pairs[]
    = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

// Writes `value` as exactly `width` digits ending just before `end`, two at a
// time to halve the divisions.
void put_digits(char* end, std::uint32_t value, int width) noexcept
{
    for (; width >= 2; width -= 2, value /= 100) {
        const std::uint32_t pair = 2 * (value % 100);
        *--end = digit_pairs[pair + 1];
        *--end = digit_pairs[pair];
    }
    if (width == 1)
        *--end = static_cast<char>('0' + value);
}

// A nonzero magnitude rounded to 15 significant digits, read as
// 0.d1d2... * 10^exponent; all 15 digits are kept, the first `count` of them
// up to the last nonzero one.
// The array is longer than the digits so the writers below can always copy a
// fixed 16 bytes, which compiles to plain moves instead of library calls.
struct Decimal {
    char digits[32];
    int count;
    int exponent;
};
constexpr int copy_size = 16;

Decimal to_decimal(double magnitude) noexcept
{
    const Digits18 d18
        = magnitude >= 1e-4 && magnitude < 1e15 ? exact_digits(magnitude) : general_digits(magnitude);
    std::uint64_t q = d18.n / 1000;
    Decimal d{};
    d.exponent = d18.exponent + 1;
    // The 16th digit rounds half up; a carry may add a digit.
    if ((d18.n / 100) % 10 >= 5 && ++q == ten_to_15) {
        q = ten_to_14;
        ++d.exponent;
    }
    put_digits(d.digits + 7, static_cast<std::uint32_t>(q / 100'000'000), 7);
    put_digits(d.digits + 15, static_cast<std::uint32_t>(q % 100'000'000), 8);
    d.count = 15;
    while (d.digits[d.count - 1] == '0')
        --d.count; // q is nonzero
    return d;
}

// Writes up to 1 + 15 + 1 + copy_size characters, however few of them count.
char* write_fixed(char* p, const Decimal& d, char separator) noexcept
{
    if (d.exponent <= 0) {
        *p++ = '0';
        *p++ = separator;
        std::memset(p, '0', 3); // the exponent is at least -3 here
        p += -d.exponent;
        std::memcpy(p, d.digits, copy_size);
        return p + d.count;
    }
    // The digits past `count` are zeros, which also pads a whole number.
    std::memcpy(p, d.digits, copy_size);
    if (d.count <= d.exponent)
        return p + d.exponent;
    p += d.exponent;
    *p++ = separator;
    std::memcpy(p, d.digits + d.exponent, copy_size);
    return p + (d.count - d.exponent);
}

char* write_scientific(char* p, const Decimal& d, char separator) noexcept
{
    *p++ = d.digits[0];
    if (d.count > 1) {
        *p++ = separator;
        std::memcpy(p, d.digits + 1, copy_size);
        p += d.count - 1;
    }
    *p++ = 'E';
    int exponent = d.exponent - 1;
    if (exponent < 0) {
        *p++ = '-';
        exponent = -exponent;
    }
    return std::to_chars(p, p + 4, exponent).ptr;
}

// The eight decimal digits of `value` (below 10^8), one per byte, the first
// in the lowest byte: split in halves, the halves in pairs, the pairs in
// digits, each step a multiplication for all parts at once (the SWAR way of
// fast integer printers, dividing by a multiplication and a shift).
std::uint64_t eight_digits(std::uint32_t value) noexcept
{
    std::uint64_t x = (value / 10'000) | (std::uint64_t{value % 10'000} << 32);
    std::uint64_t y = ((x * 10'486) >> 20) & 0x0000007F0000007F; // x / 100, each half
    x = y | ((x - y * 100) << 16);
    y = ((x * 103) >> 10) & 0x000F000F000F000F; // x / 10, each pair
    return y | ((x - y * 10) << 8);
}

void store_word(char* p, std::uint64_t word) noexcept
{
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    std::memcpy(p, &word, sizeof word);
}

// Most coordinates are a whole number m of millionths. The double nearest to
// m / 10^6 lies within 2^-53 of it (relatively), far inside half a unit of the
// 15th digit, so to_decimal would give m / 10^6 back exactly; this
// writes it straight from m, with as few data-dependent branches as can be.
// False, with nothing written, for any other value.
bool write_millionths(char*& p, double magnitude, char separator) noexcept
{
    if (!(magnitude >= 1e-4 && magnitude < 1e9))
        return false;
    // Rounded by adding a half: a tie or a value off by one fails the check below.
    const auto m = static_cast<std::uint64_t>(magnitude * 1e6 + 0.5); // NOLINT(bugprone-incorrect-roundings)
    if (static_cast<double>(m) / 1e6 != magnitude)
        return false;
    const auto whole = static_cast<std::uint32_t>(m / 1'000'000);
    const auto fraction = static_cast<std::uint32_t>(m % 1'000'000);
    if (whole >= 100'000'000) {
        *p++ = static_cast<char>('0' + whole / 100'000'000);
        store_word(p, eight_digits(whole % 100'000'000) + 0x30 * each_byte);
        p += 8;
    } else {
        // Without the zeros in front, but at least one digit.
        const std::uint64_t digits = eight_digits(whole);
        const int zeros = std::countr_zero(digits | std::uint64_t{1} << 56) / 8;
        store_word(p, (digits >> (8 * zeros)) + 0x30 * each_byte);
        p += 8 - zeros;
    }
    // The separator and six digits, up to the last nonzero one; none for a
    // whole number.
    const std::uint64_t digits = eight_digits(fraction * 100);
    *p = separator;
    store_word(p + 1, digits + 0x30 * each_byte);
    p += fraction == 0 ? 0 : 9 - std::countl_zero(digits) / 8;
    return true;
}


} // namespace

char* put_number(char* out, double value, char separator) noexcept
{
    char* p = out;
    *p = '-';
    p += value < 0 ? 1 : 0;
    // First the usual case, whose range leaves out zero, infinities and NaN.
    if (write_millionths(p, std::fabs(value), separator))
        return p;
    if (std::isnan(value))
        return std::copy_n("NAN", 3, out);
    if (std::isinf(value))
        return value < 0 ? std::copy_n("-INF", 4, out) : std::copy_n("INF", 3, out);
    if (value == 0) { // also negative zero
        *out = '0';
        return out + 1;
    }
    const Decimal d = to_decimal(std::fabs(value));
    return (d.exponent >= -3 && d.exponent <= 15) ? write_fixed(p, d, separator)
                                                  : write_scientific(p, d, separator);
}

void append_number(std::string& out, double value, char separator)
{
    char buf[number_room];
    out.append(buf, put_number(buf, value, separator));
}

std::string write_number(double value, char separator)
{
    std::string out;
    append_number(out, value, separator);
    return out;
}

} // namespace kelvadrin
