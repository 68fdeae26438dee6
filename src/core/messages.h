// The texts of the failures users see. They are the system's own wording and
// stay exactly as they are; the error display adds the closing full stop.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelvadrin {

inline constexpr std::string_view overflow_message = "Floating point overflow";
inline constexpr std::string_view stream_write_message = "Stream write error";
inline constexpr std::string_view out_of_memory_message = "Out of memory";

// "'1,5x' is not a valid floating point value": the whole text as read,
// blanks included.
[[nodiscard]] std::string invalid_number_message(std::string_view text);

// "WHERE holds the character 'Ω' (U+03A9), which an 8-bit script cannot
// hold", in UTF-8, with `where` (a field's caption, a line_place) in UTF-8 too.
[[nodiscard]] std::string unmappable_message(std::string_view where, char32_t character);

// "Line 3 of WHERE": a place in a text; `line` counts from zero.
[[nodiscard]] std::string line_place(std::size_t line, std::string_view where);

// What the error display shows for a failure that ends a handler: "Out of
// memory" where that is the cause, else the failure's own text.
[[nodiscard]] std::string failure_message(const std::exception& failure);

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
