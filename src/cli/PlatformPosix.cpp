// The command-line tool's system seam on POSIX systems.
#include "Platform.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kelvadrin::cli {

// With argc 0 the range starts at argv itself, so it is empty instead of starting past its end.
std::vector<std::string> command_line(int argc, char* argv[])
{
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
    // A failed read passes on as -1 with errno untouched, which InputDescriptor::underflow needs
    // to repeat a read stopped by EINTR.
    return static_cast<long>(::read(descriptor, data, size));
}

void release_memory(const char* begin, const char* end) noexcept
{
    const long page_size = sysconf(_SC_PAGESIZE);
    // Two pages' length is sure to hold a whole page however it lies. With 4096-byte pages, 5000
    // to 14000 gives first 8192 and last 12288: one page goes back.
    if (page_size <= 0 || end - begin < 2 * page_size)
        return;
    const auto page = static_cast<std::uintptr_t>(page_size);
    // The whole pages between the two: never a byte outside them.
    const char* const first = begin + (page - reinterpret_cast<std::uintptr_t>(begin) % page) % page;
    const char* const last = end - reinterpret_cast<std::uintptr_t>(end) % page;
    if (first < last)
        madvise(const_cast<char*>(first), static_cast<std::size_t>(last - first), MADV_DONTNEED);
}

} // namespace kelvadrin::cli
