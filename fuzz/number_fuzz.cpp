// Reading and writing numbers. The first byte picks the separator ("." for
// itself, "," for anything else); the rest is the text.
#include "check.h"

#include "number_read.h"
#include "number_write.h"

using namespace kelvadrin;
using kelvadrin::fuzz::check;

namespace {

bool only_number_characters(std::string_view text, char separator) noexcept
{
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit && c != ' ' && c != '+' && c != '-' && c != 'E' && c != 'e' && c != separator)
            return false;
    }
    return true;
}

// The written text of the largest doubles is rounded up past the largest
// double, so it reads back as an overflow.
bool rounds_past_largest(std::string_view written) noexcept
{
    return written == "1,79769313486232E308" || written == "1.79769313486232E308"
        || written == "-1,79769313486232E308" || written == "-1.79769313486232E308";
}

void check_written(double value, char separator)
{
    const std::string written = write_number(value, separator);
    const NumberRead again = read_number(written, separator);
    check(again.ok, "a written number reads back", written);
    double stored = 0;
    if (!store_double(again.value, stored)) {
        check(rounds_past_largest(written), "a written number stores unless it rounds past the largest",
            written);
        return;
    }
    check(write_number(stored, separator) == written, "writing is idempotent through reading", written);
}

// The word-wide way of reading gives what reading digit by digit gives: "E0"
// after the text sends it that way. The coordinate reader takes either point.
void check_short_ways(std::string_view text, char separator, const NumberRead& read)
{
    const char other = separator == '.' ? ',' : '.';
    if (text.find(other) == std::string_view::npos) {
        const ExtendedPrecision precision;
        const NumberRead coordinate = read_coordinate(text, text);
        check(coordinate.ok == read.ok && (!read.ok || coordinate.value == read.value),
            "a coordinate reads as the number", text);
    }
    if (!read.ok || text.find_first_of("Ee") != std::string_view::npos || text.ends_with(' '))
        return;
    const NumberRead digit_by_digit = read_number(std::string(text) + "E0", separator);
    check(digit_by_digit.ok && digit_by_digit.value == read.value, "a number reads as it does with E0 after it",
        text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = data[0] == '.' ? '.' : ',';
    const std::string_view text = fuzz::as_text(data + 1, size - 1);
    const NumberRead read = read_number(text, separator);
    check_short_ways(text, separator, read);
    if (!read.ok)
        return 0;
    check(only_number_characters(text, separator), "a text that reads holds only number characters", text);
    double value = 0;
    if (store_double(read.value, value))
        check_written(value, separator);
    return 0;
}
