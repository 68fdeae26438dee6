#include "AnsiText.h"

#include "CodePages.h"

#include <windows.h>

#include <utility>

namespace kelvadrin::win {
namespace {

// The line, counting CR LF, of the character at `offset`.
std::size_t line_at(std::wstring_view text, std::size_t offset)
{
    std::size_t line = 0;
    for (std::size_t i = 1; i < offset; ++i)
        line += text[i - 1] == L'\r' && text[i] == L'\n';
    return line;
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
    os::ExactNarrowing narrowed = os::narrow_exactly(text, CP_ACP);
    AnsiEncoding result{std::move(narrowed.bytes), std::nullopt};
    if (const auto& unmappable = narrowed.unmappable)
        result.unmappable = UnmappableCharacter{line_at(text, unmappable->offset), unmappable->character};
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
