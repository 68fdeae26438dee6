// Text between a code page's bytes and UTF-16 on Windows.
#include "CodePages.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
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

// The code pages for which the system takes neither flags nor a default
// character (WideCharToMultiByte's documentation lists them).
bool takes_flags(unsigned code_page)
{
    if (code_page == CP_ACP)
        code_page = GetACP();
    else if (code_page == CP_OEMCP)
        code_page = GetOEMCP();
    return code_page != CP_UTF8 && code_page != CP_UTF7 && code_page != 42
        && !(code_page >= 50220 && code_page <= 50229) && !(code_page >= 57002 && code_page <= 57011);
}

std::string convert(std::wstring_view text, unsigned code_page, DWORD flags, BOOL* used_default)
{
    if (text.empty())
        return {};
    const int size = length_of(text.size());
    std::string bytes(static_cast<std::size_t>(WideCharToMultiByte(
                          code_page, flags, text.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(
        code_page, flags, text.data(), size, bytes.data(), length_of(bytes.size()), nullptr, used_default);
    return bytes;
}

// The first character whose round trip differs; one that the code page lacks
// comes back as its default character.
UnmappableCharacter first_unmappable(std::wstring_view text, std::wstring_view round_trip)
{
    const auto differ = std::mismatch(text.begin(), text.end(), round_trip.begin(), round_trip.end());
    const auto at = static_cast<std::size_t>(differ.first - text.begin());
    char32_t character = at < text.size() ? text[at] : 0;
    if (IS_HIGH_SURROGATE(character) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1]))
        character = 0x10000 + ((character - 0xD800) << 10) + (text[at + 1] - 0xDC00u);
    return {at, character};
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
    return convert(text, code_page, 0, nullptr);
}

ExactNarrowing narrow_exactly(std::wstring_view text, unsigned code_page)
{
    // Where the system takes no flags (UTF-8), the round trip alone finds
    // what the code page cannot hold.
    const bool flags = takes_flags(code_page);
    BOOL used_default = FALSE;
    ExactNarrowing result{
        convert(text, code_page, flags ? WC_NO_BEST_FIT_CHARS : 0, flags ? &used_default : nullptr),
        std::nullopt};
    const std::wstring round_trip = widen(result.bytes, code_page);
    if (used_default || round_trip != text)
        result.unmappable = first_unmappable(text, round_trip);
    return result;
}

} // namespace kelvadrin::os
