/*
 * Finds the decimal separator as one 8-bit character, from a replaceable source if one is set,
 * otherwise from the user's Windows settings, asking anew at each call.
 */
#include "RegionalSettings.h"

#include "AnsiText.h"

#include <windows.h>

#include <utility>

namespace kelvadrin::win {
namespace {

SeparatorSource& current_source()
{
    static SeparatorSource source;
    return source;
}

std::wstring user_decimal_separator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 0)
        return {};
    return separator;
}

} // namespace

char decimal_separator()
{
    const SeparatorSource& source = current_source();
    const form::ControlText separator = to_ansi(source ? source() : user_decimal_separator());
    // An empty, longer or unmappable separator gives a point; "," stays ",".
    return !separator.unmappable && separator.bytes.size() == 1 ? separator.bytes.front() : '.';
}

SeparatorSource set_separator_source(SeparatorSource source)
{
    // Returns the previous source, so the caller can restore it.
    return std::exchange(current_source(), std::move(source));
}

} // namespace kelvadrin::win
