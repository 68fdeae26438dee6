// The few things of the command-line tool that differ between systems, kept
// in one place (Platform.cpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::cli {

// Lines of the tool's own texts end as the system's consoles expect.
#if defined(_WIN32)
inline constexpr std::string_view line_end = "\r\n";
#else
inline constexpr std::string_view line_end = "\n";
#endif

// The program's arguments without its name, as the system passed them: on
// Windows taken from the wide command line and held as UTF-8, elsewhere the
// bytes as given. Makes the standard streams carry bytes unchanged on the way,
// as the tool needs them so.
[[nodiscard]] std::vector<std::string> command_line(int argc, char* argv[]);

// The file an argument names.
[[nodiscard]] std::filesystem::path path_of(const std::string& argument);

// An argument, and a script's own 8-bit text, as the console shows them (on
// Windows in the console's code page).
[[nodiscard]] std::string console_text(std::string_view argument);
[[nodiscard]] std::string console_text_of_script(std::string_view bytes);

// Gives the memory of the whole pages between `begin` and `end` back to the
// system; the bytes there are not read again. Nothing happens where the
// system cannot take them.
void release_memory(const char* begin, const char* end) noexcept;

} // namespace kelvadrin::cli
