// The user's regional settings that the window reads: the decimal separator
// of the offsets.
#pragma once

#include <functional>
#include <string>

namespace kelvadrin::win {

// The user's decimal separator as one character of the ANSI code page, asked
// afresh each time so that a change of settings counts at the next run; "."
// where the settings give none or more than one such character.
[[nodiscard]] char decimal_separator();

// Tests give the separator the settings would; returns the previous source.
// An empty source asks the system again.
using SeparatorSource = std::function<std::wstring()>;
SeparatorSource set_separator_source(SeparatorSource source);

} // namespace kelvadrin::win
