// Windows only: text between a code page's bytes and UTF-16, for the programs
// that meet the system's wide names and texts (the console tool, the window).
// The code page is a Windows one: CP_ACP, CP_UTF8, the console's.
#pragma once

#include <string>
#include <string_view>

namespace kelvadrin::os {

// Throws std::length_error for a text longer than the system's calls take.
[[nodiscard]] std::wstring widen(std::string_view bytes, unsigned code_page);
// Characters the code page lacks become its default character.
[[nodiscard]] std::string narrow(std::wstring_view text, unsigned code_page);

} // namespace kelvadrin::os
