#include "number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kelvadrin {

namespace {

// 10^0..10^27 are exact in extended; the rest are correctly rounded literals.
constexpr Extended kSmallPowers[32] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L,
    1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};

// 10^(32 * 2^i).
constexpr Extended kLargePowers[8] = {1e32L, 1e64L, 1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
constexpr unsigned kLargestPowerExponent = 4096;

// 10^4932 is the largest power of ten an extended can hold.
constexpr std::int64_t kMaxFinitePower = 4932;

// Beyond this the digits no longer fit a 64-bit integer after value * 10 + 9.
constexpr std::uint64_t kExactLimit = (std::numeric_limits<std::uint64_t>::max() - 9) / 10;

// Well below the extended maximum (~1.19e4932), so value * 10 + digit cannot
// overflow; later digits only move the power.
constexpr Extended kFullLimit = 1e4900L;

// 10 or more when `c` is not a decimal digit.
inline unsigned digit_of(char c) noexcept
{
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

// The digits of the number with the power of ten they are to be scaled by.
// While the digits fit 64 bits they are kept as an integer: extended holds
// every such integer exactly, so this matches accumulating in extended and
// keeps the common case off the x87 unit.
struct Mantissa {
    std::uint64_t exact = 0;
    Extended wide = 0;
    bool isWide = false;
    bool full = false;
    std::int64_t power = 0;

    void add(unsigned digit, bool fraction) noexcept
    {
        if (!isWide) {
            if (exact <= kExactLimit) {
                exact = exact * 10 + digit;
                power -= fraction ? 1 : 0;
                return;
            }
            wide = static_cast<Extended>(exact);
            isWide = true;
        }
        if (full || wide >= kFullLimit) {
            // Out of room: an integer digit still multiplies by ten, a
            // fraction digit is too small to matter.
            full = true;
            power += fraction ? 0 : 1;
            return;
        }
        wide = wide * 10 + static_cast<Extended>(digit);
        power -= fraction ? 1 : 0;
    }

    [[nodiscard]] Extended value() const noexcept { return isWide ? wide : static_cast<Extended>(exact); }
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

// 10^k for k below 8192; infinite once k passes kMaxFinitePower.
Extended power_of_ten(unsigned k) noexcept
{
    Extended result = kSmallPowers[k & 31U];
    for (unsigned i = 0; i < 8; ++i) {
        if ((k & (32U << i)) != 0)
            result *= kLargePowers[i];
    }
    return result;
}

// `value` is zero or between 1 and about 1e4901, never infinite.
Extended scale(Extended value, std::int64_t power) noexcept
{
    if (value == 0 || power == 0)
        return value;
    if (power > 0) {
        const auto k = static_cast<unsigned>(std::min(power, kMaxFinitePower + 1));
        return value * power_of_ten(k);
    }
    std::int64_t k = -power;
    // Even the largest value would fall below the smallest subnormal.
    if (k > 2 * kMaxFinitePower + 100)
        return 0;
    // Dividing by an overflowed 10^k would give zero for quotients an
    // extended can still hold, so take the excess off first.
    while (k > kMaxFinitePower) {
        value /= kLargePowers[7];
        k -= kLargestPowerExponent;
    }
    return value / power_of_ten(static_cast<unsigned>(k));
}

// A positive magnitude to 18 significant digits, exactly and correctly rounded
// (ties to even): magnitude ~ n * 10^(exponent - 17), 10^17 <= n < 10^18.
struct Digits18 {
    std::uint64_t n;
    int exponent;
};

constexpr std::uint64_t k1e14 = 100'000'000'000'000;
constexpr std::uint64_t k1e15 = 1'000'000'000'000'000;
constexpr std::uint64_t k1e17 = 100'000'000'000'000'000;
constexpr std::uint64_t k1e18 = 1'000'000'000'000'000'000;

__extension__ using Wide = unsigned __int128;

constexpr auto kWidePowers = [] {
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
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int k = 52 - binaryExponent;
    // floor(binaryExponent * log10(2)): floor(log10(magnitude)) is this or one more.
    int exponent = (binaryExponent * 78913) >> 18;
    Wide scaled = m * kWidePowers[static_cast<std::size_t>(17 - exponent)];
    if (scaled >= (Wide{k1e18} << k)) {
        ++exponent;
        scaled = m * kWidePowers[static_cast<std::size_t>(17 - exponent)];
    }
    Wide n = scaled >> k;
    const Wide rest = scaled - (n << k);
    const Wide half = Wide{1} << (k - 1);
    if (rest > half || (rest == half && (n & 1) != 0))
        ++n;
    // No double in this range lies close enough below a power of ten to get
    // here; kept so the result always has 18 digits.
    if (n == k1e18)
        return {k1e17, exponent + 1};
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

constexpr char kDigitPairs[]
    = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

// Writes `value` as exactly `width` digits ending just before `end`, two at a
// time to halve the divisions.
void put_digits(char* end, std::uint32_t value, int width) noexcept
{
    for (; width >= 2; width -= 2, value /= 100) {
        const std::uint32_t pair = 2 * (value % 100);
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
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
constexpr int kCopy = 16;

Decimal to_decimal(double magnitude) noexcept
{
    const Digits18 d18
        = magnitude >= 1e-4 && magnitude < 1e15 ? exact_digits(magnitude) : general_digits(magnitude);
    std::uint64_t q = d18.n / 1000;
    Decimal d{};
    d.exponent = d18.exponent + 1;
    // The 16th digit rounds half up; a carry may add a digit.
    if ((d18.n / 100) % 10 >= 5 && ++q == k1e15) {
        q = k1e14;
        ++d.exponent;
    }
    put_digits(d.digits + 7, static_cast<std::uint32_t>(q / 100'000'000), 7);
    put_digits(d.digits + 15, static_cast<std::uint32_t>(q % 100'000'000), 8);
    d.count = 15;
    while (d.digits[d.count - 1] == '0')
        --d.count; // q is nonzero
    return d;
}

// Writes up to 1 + 15 + 1 + kCopy characters, however few of them count.
char* write_fixed(char* p, const Decimal& d, char separator) noexcept
{
    if (d.exponent <= 0) {
        *p++ = '0';
        *p++ = separator;
        std::memset(p, '0', 3); // the exponent is at least -3 here
        p += -d.exponent;
        std::memcpy(p, d.digits, kCopy);
        return p + d.count;
    }
    // The digits past `count` are zeros, which also pads a whole number.
    std::memcpy(p, d.digits, kCopy);
    if (d.count <= d.exponent)
        return p + d.exponent;
    p += d.exponent;
    *p++ = separator;
    std::memcpy(p, d.digits + d.exponent, kCopy);
    return p + (d.count - d.exponent);
}

char* write_scientific(char* p, const Decimal& d, char separator) noexcept
{
    *p++ = d.digits[0];
    if (d.count > 1) {
        *p++ = separator;
        std::memcpy(p, d.digits + 1, kCopy);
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

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// The eight decimal digits of `value` (below 10^8), one per byte, the first
// in the lowest byte: split in halves, the halves in pairs, the pairs in
// digits, each step a multiplication for all parts at once.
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
// 15th digit, so the general writer would give m / 10^6 back exactly; this
// writes it straight from m, with as few data-dependent branches as can be.
// False, with nothing written, for any other value.
bool write_millionths(char*& p, double magnitude, char separator) noexcept
{
    if (!(magnitude >= 1e-4 && magnitude < 1e9))
        return false;
    const auto m = static_cast<std::uint64_t>(magnitude * 1e6 + 0.5);
    if (static_cast<double>(m) / 1e6 != magnitude)
        return false;
    const auto whole = static_cast<std::uint32_t>(m / 1'000'000);
    const auto fraction = static_cast<std::uint32_t>(m % 1'000'000);
    if (whole >= 100'000'000) {
        *p++ = static_cast<char>('0' + whole / 100'000'000);
        store_word(p, eight_digits(whole % 100'000'000) + 0x30 * kEachByte);
        p += 8;
    } else {
        // Without the zeros in front, but at least one digit.
        const std::uint64_t digits = eight_digits(whole);
        const int zeros = std::countr_zero(digits | std::uint64_t{1} << 56) / 8;
        store_word(p, (digits >> (8 * zeros)) + 0x30 * kEachByte);
        p += 8 - zeros;
    }
    // The separator and six digits, up to the last nonzero one; none for a
    // whole number.
    const std::uint64_t digits = eight_digits(fraction * 100);
    *p = separator;
    store_word(p + 1, digits + 0x30 * kEachByte);
    p += fraction == 0 ? 0 : 9 - std::countl_zero(digits) / 8;
    return true;
}

// Eight bytes as one word, the first byte lowest, whatever the machine's order.
std::uint64_t load_word(const char* p) noexcept
{
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// How many of the word's bytes, from the first, are decimal digits (0 to 8).
// A carry from a byte that is not a digit only reaches the bytes after it.
int leading_digits(std::uint64_t word) noexcept
{
    const std::uint64_t high = 0xF0 * kEachByte;
    const std::uint64_t other
        = ((word & high) ^ (0x30 * kEachByte)) | (((word + 0x06 * kEachByte) & high) ^ (0x30 * kEachByte));
    // The top bit of each byte that is not a digit.
    const std::uint64_t marks
        = (((other & (0x7F * kEachByte)) + 0x7F * kEachByte) | other) & (0x80 * kEachByte);
    return marks == 0 ? 8 : std::countr_zero(marks) / 8;
}

// The value of the first `count` digits of the word (0 to 8 of them).
std::uint32_t digits_value(std::uint64_t word, int count) noexcept
{
    // Moved so the digits end in the top byte: the bytes after them drop out
    // and zeros take their place in front, which leaves the value alone. Two
    // shifts, as a shift by 64 would be undefined.
    std::uint64_t digits = ((word - 0x30 * kEachByte) << (8 * (7 - count))) << 8;
    // Pairs of digits, then fours, then all eight.
    digits = (digits * (10 * 256 + 1)) >> 8;
    digits = ((digits & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
    return static_cast<std::uint32_t>(
        ((digits & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32);
}

constexpr std::uint64_t kPowersOf10[9]
    = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// Reads the number with `is_separator` telling the decimal point. Where
// `readable` bytes from the text's start may be loaded, the usual case (up to
// seven digits either side of the point, no exponent, no spaces after) takes a
// short way, a word at a time without a branch per digit: the digits fit 64
// bits and the power of ten is one exact table entry, so the value is the one
// the general way below would reach.
template <class IsSeparator>
NumberRead read_with(std::string_view text, std::size_t readable, IsSeparator is_separator) noexcept
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* const readable_end = p + readable;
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

    if (readable_end - p >= 17) {
        const auto whole = static_cast<int>(std::min<std::ptrdiff_t>(leading_digits(load_word(p)), end - p));
        const char* q = p + whole;
        const bool point = (q != end) & is_separator(*q);
        q += point ? 1 : 0;
        const auto fraction
            = point ? static_cast<int>(std::min<std::ptrdiff_t>(leading_digits(load_word(q)), end - q)) : 0;
        if (whole < 8 && fraction < 8 && q + fraction == end) {
            const std::uint64_t n = std::uint64_t{digits_value(load_word(p), whole)} * kPowersOf10[fraction]
                + digits_value(load_word(q), fraction);
            // Times 1 or -1, which is exact, rather than a branch on the sign.
            static constexpr Extended signs[2] = {1, -1};
            const auto digits = static_cast<Extended>(static_cast<std::int64_t>(n)); // below 10^14
            return {digits / kSmallPowers[fraction] * signs[int{negative}], true};
        }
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

// The precision control of the x87 control word: 0b11 is 64 bits.
constexpr unsigned short precision_bits = 0x0300;

} // namespace

// Out of line, so that no extended arithmetic is moved across the change.
ExtendedPrecision::ExtendedPrecision() noexcept
{
    __asm__ __volatile__("fnstcw %0" : "=m"(saved_));
    const auto full = static_cast<unsigned short>(saved_ | precision_bits);
    if (full != saved_)
        __asm__ __volatile__("fldcw %0" : : "m"(full) : "memory");
}

ExtendedPrecision::~ExtendedPrecision()
{
    unsigned short current = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(current));
    if (current != saved_)
        __asm__ __volatile__("fldcw %0" : : "m"(saved_) : "memory");
}

NumberRead read_number(std::string_view text, char separator) noexcept
{
    const ExtendedPrecision precision;
    return read_with(text, text.size(), [separator](char c) { return c == separator; });
}

NumberRead read_coordinate(std::string_view text, std::size_t readable) noexcept
{
    return read_with(text, readable, [](char c) { return c == '.' || c == ','; });
}

char* put_number(char* out, double value, char separator) noexcept
{
    char* p = out;
    *p = '-';
    p += value < 0 ? 1 : 0;
    // First the usual case, whose range leaves out zero, infinities and NaN.
    if (write_millionths(p, std::fabs(value), separator))
        return p;
    if (std::isnan(value)) {
        std::memcpy(out, "NAN", 3);
        return out + 3;
    }
    if (std::isinf(value)) {
        std::memcpy(out, "-INF", 4);
        return value < 0 ? out + 4 : (std::memcpy(out, "INF", 3), out + 3);
    }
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
