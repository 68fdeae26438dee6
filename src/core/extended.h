// The 80-bit extended precision that numbers are read and added in: its type,
// the guard that gives the x87 unit its full precision, and the rounding to a
// double that ends every sum.
#pragma once

#include <cmath>
#include <limits>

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

// The x87 control word of this thread, for tests that check it is restored.
[[nodiscard]] unsigned short x87_control_word() noexcept;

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

} // namespace kelvadrin
