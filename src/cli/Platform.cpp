// The platform seam: the only code here that is not portable C++ and Qt.
#include "Platform.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h> // needs windows.h first
#include <stdio.h>
#elif defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace kelvadrin::cli {

#if defined(_WIN32)
void useBinaryStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

QStringList commandLineArguments(int, char*[])
{
    QStringList arguments;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        LocalFree(wide);
    }
    return arguments;
}
#else
void useBinaryStandardStreams() { }

QStringList commandLineArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
#endif

#if defined(__linux__)
namespace {

constexpr std::size_t largePage = std::size_t{2} << 20;
// MADV_COLLAPSE (Linux 6.1), which older C library headers lack.
constexpr int collapse = 25;
// More than the allocator keeps beside a block (glibc: 16 bytes and alignment).
constexpr std::size_t bookkeeping = 64;

} // namespace

// Linux places a fresh mapping whose length is a whole number of large pages
// on a large-page boundary, so the block is sized to make the allocator ask
// for exactly that.
std::size_t largeCapacity(std::size_t bytes) noexcept
{
    // From half a large page on, one large page costs less than the small ones.
    if (bytes < largePage / 2)
        return bytes;
    return (bytes + bookkeeping + largePage - 1) / largePage * largePage - bookkeeping;
}

void adviseLargePages(const char* data, std::size_t capacity) noexcept
{
    if (capacity + bookkeeping < largePage)
        return;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return;
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // From the start of the page, which holds the allocator's bookkeeping for
    // this same block, so the first large page qualifies too.
    const std::uintptr_t first = start / page * page;
    // Only hints: a failure leaves ordinary pages. The first large page is
    // already in use (the allocator wrote there), so it is made large at once.
    madvise(reinterpret_cast<void*>(first), start + capacity - first, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(first), largePage, collapse);
}
#else
std::size_t largeCapacity(std::size_t bytes) noexcept
{
    return bytes;
}

void adviseLargePages(const char*, std::size_t) noexcept { }
#endif

} // namespace kelvadrin::cli
