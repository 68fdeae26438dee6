// Where the window's UTF-16 meets 8-bit text. The fields, the title and the
// messages that quote a script hold its bytes in the system's ANSI code page,
// and from_ansi and to_ansi are the only functions that convert them (CP_ACP,
// through os::widen and os::narrow_exactly); messages and file names in UTF-8
// pass through from_utf8 and to_utf8. The boxes convert nothing: they hold the
// script's bytes (TextView).
#pragma once

#include "ControlText.h"

#include <string>
#include <string_view>

namespace kelvadrin::win {

[[nodiscard]] std::wstring from_ansi(std::string_view bytes);

// No best-fit mapping: a character the code page lacks ("Ω" on a 1252 system)
// is reported with its line, never turned into a look-alike ("O") or "?".
[[nodiscard]] form::ControlText to_ansi(std::wstring_view text);

[[nodiscard]] std::wstring from_utf8(std::string_view text);
[[nodiscard]] std::string to_utf8(std::wstring_view text);

} // namespace kelvadrin::win
