#include "AnsiText.h"

#include "CodePages.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace kelvadrin::win {
namespace {

int length_of(std::size_t size)
{
    if (size > INT_MAX)
        throw std::length_error("text too long to convert");
    return static_cast<int>(size);
}

// The first character whose round trip differs; one that the code page lacks
// comes back as its default character.
UnmappableCharacter first_unmappable(std::wstring_view text, std::wstring_view round_trip)
{
    const auto differ = std::mismatch(text.begin(), text.end(), round_trip.begin(), round_trip.end());
    const auto at = static_cast<std::size_t>(differ.first - text.begin());
    std::size_t line = 0;
    for (std::size_t i = 1; i < at; ++i)
        line += text[i - 1] == L'\r' && text[i] == L'\n';
    char32_t character = at < text.size() ? text[at] : 0;
    if (IS_HIGH_SURROGATE(character) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1]))
        character = 0x10000 + ((character - 0xD800) << 10) + (text[at + 1] - 0xDC00u);
    return {line, character};
}

bool gives_back(std::wstring_view text, std::string_view bytes)
{
    const AnsiEncoding back = to_ansi(text);
    return !back.unmappable && back.bytes == bytes;
}

// Lines ended by CR LF convert on their own: neither byte is part of a pair.
std::size_t first_changed_line(std::string_view bytes)
{
    std::size_t line = 0;
    for (;; ++line) {
        const std::size_t end = bytes.find("\r\n");
        const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 2;
        if (length == bytes.size()
            || !gives_back(from_ansi(bytes.substr(0, length)), bytes.substr(0, length)))
            return line;
        bytes.remove_prefix(length);
    }
}

} // namespace

std::wstring from_ansi(std::string_view bytes)
{
    return os::widen(bytes, CP_ACP);
}

// Without MB_ERR_INVALID_CHARS: wine's 932 calls 0xA0 and 0xFD to 0xFF
// invalid, yet gives them characters that come back as the same bytes. Bytes
// that have no character come back as another's (U+30FB, "・"), which the
// round trip finds.
AnsiDecoding from_ansi_unchanged(std::string_view bytes)
{
    AnsiDecoding result{from_ansi(bytes), std::nullopt};
    if (!gives_back(result.text, bytes)) {
        result.text = std::wstring();
        result.changed_line = first_changed_line(bytes);
    }
    return result;
}

AnsiEncoding to_ansi(std::wstring_view text)
{
    AnsiEncoding result;
    if (text.empty())
        return result;
    // Where the code page is UTF-8 the system takes neither flag nor default
    // character; the round trip alone finds what it cannot hold (lone surrogates).
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL used_default = FALSE;
    BOOL* const used_default_out = utf8 ? nullptr : &used_default;
    const int size = length_of(text.size());
    result.bytes.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, nullptr)));
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, result.bytes.data(), length_of(result.bytes.size()),
        nullptr, used_default_out);
    const std::wstring round_trip = from_ansi(result.bytes);
    if (used_default || round_trip != text)
        result.unmappable = first_unmappable(text, round_trip);
    return result;
}

std::wstring from_utf8(std::string_view text)
{
    return os::widen(text, CP_UTF8);
}

std::string to_utf8(std::wstring_view text)
{
    return os::narrow(text, CP_UTF8);
}

} // namespace kelvadrin::win
