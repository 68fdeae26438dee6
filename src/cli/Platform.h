// The few things of the command-line tool that differ between systems, kept
// in one file per system (PlatformPosix.cpp, PlatformWin32.cpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <streambuf>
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

// The standard input (or another open descriptor) as the system gives it,
// byte for byte. A read the system fails makes the stream that reads it go
// bad, where std::cin would only see an end and take a folder given as
// input, or an input that was closed, for an empty script.
class InputDescriptor : public std::streambuf {
public:
    explicit InputDescriptor(int descriptor = 0) noexcept
        : descriptor_(descriptor)
    {
    }

protected:
    int_type underflow() override;

private:
    int descriptor_;
    char buffer_[std::size_t{1} << 16];
};

// Reads at most `size` bytes of the descriptor into `data`: how many it read,
// 0 at the end, less than 0 when the system fails (errno says why).
[[nodiscard]] long read_descriptor(int descriptor, char* data, std::size_t size) noexcept;

} // namespace kelvadrin::cli
