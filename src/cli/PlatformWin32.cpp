// The command-line tool's system seam on Windows.
#include "Platform.h"

#include "CodePages.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h> // needs windows.h first
#include <stdio.h>

namespace kelvadrin::cli {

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
    // In text mode the C runtime would turn CR LF into LF on reading and LF into CR LF on writing,
    // which would change a script's bytes.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> arguments;
    int count = 0;
    // On failure the pointer is null and the list stays empty.
    if (wchar_t** given = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.push_back(os::narrow(given[i], CP_UTF8));
        // The array and its strings are one block, so it is freed only after the last one is
        // converted.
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
    // Script bytes are read in the ANSI code page, whereas arguments are UTF-8; swapping the two
    // functions would garble non-ASCII letters.
    return os::narrow(os::widen(bytes, CP_ACP), console_code_page());
}

long read_descriptor(int descriptor, char* data, std::size_t size) noexcept
{
    return _read(descriptor, data, static_cast<unsigned>(size));
}

} // namespace kelvadrin::cli
