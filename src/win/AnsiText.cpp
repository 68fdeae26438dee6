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

} // namespace

std::wstring from_ansi(std::string_view bytes)
{
    return os::widen(bytes, CP_ACP);
}

form::ControlText to_ansi(std::wstring_view text)
{
    os::ExactNarrowing narrowed = os::narrow_exactly(text, CP_ACP);
    form::ControlText result{std::move(narrowed.bytes), std::nullopt};
    if (const auto& unmappable = narrowed.unmappable)
        result.unmappable = {line_at(text, unmappable->offset), unmappable->character};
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
