// Reading numbers the way the script format and the offset fields need them:
// locale-free, into 80-bit extended precision. The decimal separator is always
// a parameter; nothing here looks at the process locale.
#pragma once

#include "extended.h"

#include <string_view>

namespace kelvadrin {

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

} // namespace kelvadrin
