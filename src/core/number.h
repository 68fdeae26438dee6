// Reading and writing numbers the way the script format and the offset fields
// need them: a locale-free reader into 80-bit extended precision and a writer
// with 15 significant digits. The decimal separator is always a parameter;
// nothing here looks at the process locale.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace kelvadrin {

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::radix == 2,
    "Kelvadrin reads and adds numbers in the x87 80-bit extended format; "
    "build it with a compiler whose long double is that format "
    "(g++ or clang on x86-64, MinGW)");

using Extended = long double;

// Sets the x87 unit to its full 64-bit precision for as long as it lives, and
// restores what the thread had. A Windows thread may run with it at 53 bits
// (threads made by CreateThread, and some system DLLs set it), which would
// round every extended step to a double's precision. read_number and
// shift_positions hold one; other callers of the extended arithmetic should.
class ExtendedPrecision {
public:
    ExtendedPrecision() noexcept;
    ~ExtendedPrecision();
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    unsigned short saved_ = 0;
};

struct NumberRead {
    Extended value = 0;
    bool ok = false;
};

// Reads `text` as a number, with `separator` as the decimal point.
//
// Accepted form, and nothing else:
//   spaces (0x20 only)  [+|-]  digits  [separator digits]  [(E|e) [+|-] digits]  spaces
// Either side of the separator may be empty, and the separator may stand alone
// ("5," is 5, ",5" is 0.5, "," is 0). The exponent digits may be missing ("1E"
// is 1). Exponent digits are taken while the exponent is below 500; a digit left
// after that makes the text fail. The text fails when nothing numeric follows the
// optional sign (empty, only spaces, a lone sign, "E5") or when anything else
// stands in it ("1,2,3", "1 000", a tab, a trailing comment, "." where the
// separator is ",").
//
// The digits are accumulated in extended precision (value * 10 + digit), then
// scaled by the power of ten: multiplied for a positive power, divided for a
// negative one; powers up to 10^27 are exact. The sign is applied last. The
// result is extended and may be too large for a double: store_double says so.
[[nodiscard]] NumberRead read_number(std::string_view text, char separator) noexcept;

// Reads a coordinate of a script line: as read_number, with "." and "," both
// taken as the decimal point (so "1.5", "1,5" and "1." read, "1.2,3" does
// not). The text lies within `buffer` (the script, say), from which the
// digits may be loaded eight bytes at a time; only the text's bytes count,
// and nothing past the buffer's end is loaded. Call it within an
// ExtendedPrecision.
[[nodiscard]] NumberRead read_coordinate(std::string_view text, std::string_view buffer) noexcept;

// Rounds `value` to the nearest double (ties to even). Returns false when the
// result is infinite or not a number ("Floating point overflow"); values too
// small for a double quietly become zero or subnormal.
// Inline: an extended handed to a function out of line costs store-forwarding
// stalls, which add up over a large script.
[[nodiscard]] inline bool store_double(Extended value, double& out) noexcept
{
    out = static_cast<double>(value);
    return std::isfinite(out);
}

// Writes `value` in the general format with 15 significant digits: the exact
// value taken to 18 significant digits (nearest, ties to even), then rounded
// half-up to 15, trailing zeros dropped. Fixed notation for
// 0.0001 <= |value| < 10^15 after rounding, scientific ("1,5E-7", "1E15")
// otherwise. Negative zero is "0"; infinities and NaN are "INF", "-INF", "NAN".
void append_number(std::string& out, double value, char separator);

[[nodiscard]] std::string write_number(double value, char separator);

} // namespace kelvadrin
