// Text between a code page's bytes and UTF-16 on Windows.
#include "CodePages.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <climits>
#include <stdexcept>

namespace kelvadrin::os {
namespace {

int length_of(std::size_t size)
{
    if (size > INT_MAX)
        throw std::length_error("text too long to convert");
    return static_cast<int>(size);
}

} // namespace

std::wstring widen(std::string_view bytes, unsigned code_page)
{
    if (bytes.empty())
        return {};
    const int size = length_of(bytes.size());
    std::wstring text(
        static_cast<std::size_t>(MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), size, text.data(), length_of(text.size()));
    return text;
}

std::string narrow(std::wstring_view text, unsigned code_page)
{
    if (text.empty())
        return {};
    const int size = length_of(text.size());
    std::string bytes(static_cast<std::size_t>(
                          WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(
        code_page, 0, text.data(), size, bytes.data(), length_of(bytes.size()), nullptr, nullptr);
    return bytes;
}

} // namespace kelvadrin::os
