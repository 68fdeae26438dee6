// The command-line tool's system seam.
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
#else
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace kelvadrin::cli {

#if defined(_WIN32)
namespace {

std::wstring wide(std::string_view text, UINT code_page)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::wstring result(static_cast<std::size_t>(MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), size, result.data(), static_cast<int>(result.size()));
    return result;
}

std::string narrow(std::wstring_view text, UINT code_page)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::string result(
        static_cast<std::size_t>(WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(
        code_page, 0, text.data(), size, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    return result;
}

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
            arguments.push_back(narrow(given[i], CP_UTF8));
        LocalFree(given);
    }
    return arguments;
}

std::filesystem::path path_of(const std::string& argument)
{
    return std::filesystem::path(wide(argument, CP_UTF8));
}

std::string console_text(std::string_view argument)
{
    return narrow(wide(argument, CP_UTF8), console_code_page());
}

std::string console_text_of_script(std::string_view bytes)
{
    return narrow(wide(bytes, CP_ACP), console_code_page());
}

void release_memory(const char*, const char*) noexcept { }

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

} // namespace kelvadrin::cli
