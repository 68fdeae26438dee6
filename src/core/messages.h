// The texts of the failures users see. They are the system's own wording and
// stay exactly as they are; the error display adds the closing full stop.
#pragma once

#include <string>
#include <string_view>

namespace kelvadrin {

inline constexpr std::string_view overflow_message = "Floating point overflow";
inline constexpr std::string_view stream_write_message = "Stream write error";
inline constexpr std::string_view stream_read_message = "Stream read error";

// "Cannot open file NAME" and "Cannot create file NAME", with the name as the
// caller shows it.
[[nodiscard]] std::string cannot_open_message(std::string_view name);
[[nodiscard]] std::string cannot_create_message(std::string_view name);

// "'1,5x' is not a valid floating point value": the whole text as read,
// blanks included.
[[nodiscard]] std::string invalid_number_message(std::string_view text);

// The error display ends a message with a full stop unless it is empty or its
// last character is a control character, a blank or one of "!" to ".".
[[nodiscard]] constexpr bool needs_full_stop(char32_t last) noexcept
{
    return last > U'.';
}

} // namespace kelvadrin
