// The command-line tool's system seam.
#include "Platform.h"

#if defined(_WIN32)
#include "CodePages.h"
#endif

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h> // needs windows.h first
#include <stdio.h>
#else
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

#include <cerrno>
#include <ios>

namespace kelvadrin::cli {

#if defined(_WIN32)
namespace {

// The console's code page; the system's ANSI one when there is no console.
UINT console_code_page()
{
    const UINT code_page = GetConsoleOutputCP();
    return code_page != 0 ? code_page : CP_ACP;
}

} // namespace

std::vector<std::string> command_line(int, char*[])
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> arguments;
    int count = 0;
    if (wchar_t** given = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.push_back(os::narrow(given[i], CP_UTF8));
        LocalFree(given);
    }
    return arguments;
}

std::filesystem::path path_of(const std::string& argument)
{
    return std::filesystem::path(os::widen(argument, CP_UTF8));
}

std::string console_text(std::string_view argument)
{
    return os::narrow(os::widen(argument, CP_UTF8), console_code_page());
}

std::string console_text_of_script(std::string_view bytes)
{
    return os::narrow(os::widen(bytes, CP_ACP), console_code_page());
}

void release_memory(const char*, const char*) noexcept { }

namespace {

long read_descriptor(int descriptor, char* data, std::size_t size) noexcept
{
    return _read(descriptor, data, static_cast<unsigned>(size));
}

} // namespace

#else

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

namespace {

long read_descriptor(int descriptor, char* data, std::size_t size) noexcept
{
    return static_cast<long>(::read(descriptor, data, size));
}

} // namespace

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

#endif

// Thrown, the failure reaches the reading stream as its bad bit.
InputDescriptor::int_type InputDescriptor::underflow()
{
    long got = -1;
    do
        got = read_descriptor(descriptor_, buffer_, sizeof buffer_);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        throw std::ios_base::failure("Cannot read standard input");
    if (got == 0)
        return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(buffer_[0]);
}

} // namespace kelvadrin::cli
