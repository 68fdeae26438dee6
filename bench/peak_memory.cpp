/*
 * Reads the process's memory figures from the operating system, with the calls chosen at compile
 * time. To measure growth, a caller releases free memory, notes the current amount, resets the
 * peak, does the work and reads again. A failed reading comes back as 0.
 */
#include "peak_memory.h"

// Platform seam: the only system-specific calls of the benchmarks.
#if defined(_WIN32)
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelvadrin::bench {

std::size_t peak_memory_bytes()
{
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return counters.PeakWorkingSetSize;
    return 0;
#elif defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
#if defined(__APPLE__)
    return static_cast<std::size_t>(usage.ru_maxrss);
#else
    // Linux counts ru_maxrss in kilobytes and macOS in bytes, so only this branch scales: 2048
    // becomes 2097152.
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
#endif
#else
    return 0;
#endif
}

bool reset_peak_memory()
{
#if defined(__linux__)
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // The write may sit in the stream's buffer until the close, so the state is tested only
    // afterwards.
    clear.close();
    return static_cast<bool>(clear);
#else
    return false;
#endif
}

void release_free_memory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::size_t current_memory_bytes()
{
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return counters.WorkingSetSize;
    return 0;
#elif defined(__linux__)
    std::size_t pages = 0, resident = 0;
    // Both fields count pages, and stay 0 if the file cannot be read.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#else
    return 0;
#endif
}

} // namespace kelvadrin::bench
