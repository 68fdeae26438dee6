// Memory given back early on POSIX systems.
#include "Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kelvadrin {

void release_memory(const char* begin, const char* end) noexcept
{
    const long page_size = sysconf(_SC_PAGESIZE);
    if (page_size <= 0 || end - begin < 2 * page_size)
        return;
    const auto page = static_cast<std::uintptr_t>(page_size);
    // The whole pages between the two: never a byte outside them.
    const char* const first = begin + (page - reinterpret_cast<std::uintptr_t>(begin) % page) % page;
    const char* const last = end - reinterpret_cast<std::uintptr_t>(end) % page;
    if (first < last)
        madvise(const_cast<char*>(first), static_cast<std::size_t>(last - first), MADV_DONTNEED);
}

} // namespace kelvadrin
