// What both windows make of the texts they show: the program's title, the
// start of the working text that the title bar shows, and the closing full
// stop of the error box's message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelvadrin {

// The title the program goes by, the caption of its error boxes: from its
// own file name, in UTF-8, the part after the last "/" or "\", cut at the
// first ".", every character after the first lower-cased
// ("C:\Tools\KELVADRIN.EXE" gives "Kelvadrin"). Lower-casing covers the
// Latin, Greek, Cyrillic and Armenian letters; others, and bytes that are not
// UTF-8, stay as they are.
[[nodiscard]] std::string application_title_for(std::string_view program_path);

// A window's title bar is given the working text, which may be a whole line
// of a script, however long: a window manager (or the system) may hang on a
// title that long.
inline constexpr std::size_t title_length_limit = 256;

// The text, or its first title_length_limit characters and "…" after them.
// For UTF-16 and UTF-32 text; a surrogate pair is not cut in two.
template <class Char> [[nodiscard]] std::basic_string<Char> bounded_title(std::basic_string<Char> text)
{
    static_assert(sizeof(Char) >= 2, "the ellipsis needs a 16-bit or 32-bit character");
    if (text.size() <= title_length_limit)
        return text;
    text.resize(title_length_limit);
    if (const auto last = static_cast<char32_t>(text.back()); last >= 0xD800 && last <= 0xDBFF)
        text.pop_back();
    text += static_cast<Char>(0x2026);
    return text;
}

// The error display ends a message with a full stop unless it is empty or its
// last character is a control character, a blank or one of "!" to ".".
[[nodiscard]] constexpr bool needs_full_stop(char32_t last) noexcept
{
    return last > U'.';
}

// The message as the error display shows it. Any encoding that keeps ASCII as
// it is and has no code unit at or below "." inside a longer character will do:
// 8-bit text, UTF-8, UTF-16.
template <class Char> [[nodiscard]] std::basic_string<Char> with_full_stop(std::basic_string<Char> message)
{
    using Unit = std::make_unsigned_t<Char>;
    if (!message.empty() && needs_full_stop(static_cast<Unit>(message.back())))
        message += static_cast<Char>('.');
    return message;
}

} // namespace kelvadrin
