// The command-line tool's system seam on POSIX systems.
#include "Platform.h"

#include <unistd.h>

namespace kelvadrin::cli {

std::vector<std::string> command_line(int argc, char* argv[])
{
    // With an argc of 0 the range starts and ends at argv, so the list is empty instead of running
    // backwards from argv + 1.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::filesystem::path path_of(const std::string& argument)
{
    return std::filesystem::path(argument);
}

std::string console_text(std::string_view argument)
{
    return std::string(argument);
}

std::string console_text_of_script(std::string_view bytes)
{
    return std::string(bytes);
}

long read_descriptor(int descriptor, char* data, std::size_t size) noexcept
{
    // A failed read stays -1 with errno set, which underflow needs to retry on EINTR.
    return static_cast<long>(::read(descriptor, data, size));
}

} // namespace kelvadrin::cli
