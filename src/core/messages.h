// The texts of the failures users see. They are the system's own wording and
// stay exactly as they are; the error display adds the closing full stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelvadrin {

inline constexpr std::string_view overflow_message = "Floating point overflow";
inline constexpr std::string_view stream_write_message = "Stream write error";
inline constexpr std::string_view stream_read_message = "Stream read error";
inline constexpr std::string_view memo_capacity_message = "Text exceeds memo capacity";
inline constexpr std::string_view out_of_memory_message = "Out of memory";

// "Out of memory: the script NAME (700.0 MB) is too large for the window;
// kelvadrin-shift shifts it with less memory": said before reading a script
// that cannot fit, with the name as the caller shows it and the size in
// millions of bytes.
[[nodiscard]] std::string too_large_message(std::string_view name, std::uint64_t size);

// "Line 3 of NAME holds bytes that the system's code page (932) cannot show
// unchanged; kelvadrin-shift.exe keeps every byte": a window whose boxes hold
// the system's code page refuses such a script rather than change it. `where`
// and the result are in UTF-8.
[[nodiscard]] std::string code_page_message(std::string_view where, unsigned code_page);

// "Cannot open file NAME" and "Cannot create file NAME", with the name as the
// caller shows it.
[[nodiscard]] std::string cannot_open_message(std::string_view name);
[[nodiscard]] std::string cannot_create_message(std::string_view name);

// "Cannot open file NAME: line 2 holds a NUL byte, which no text script
// holds": a file that is no script (a UTF-16 text, a picture, a damaged file),
// refused rather than loaded cut or changed.
[[nodiscard]] std::string not_text_message(std::string_view name, std::size_t line);

// How a save's refusal ends.
inline constexpr std::string_view nothing_written = "; nothing was written";

// "NAME was changed by another program since it was read; nothing was
// written": a save that would have lost somebody else's change.
[[nodiscard]] std::string changed_message(std::string_view name);

// "NAME cannot be saved: its folder FOLDER does not let a new file take its
// place; nothing was written": a script is only ever replaced by a new file
// written whole beside it, never rewritten in place, so a folder that takes
// no new file (or lets none be removed) refuses the save.
[[nodiscard]] std::string folder_refused_message(std::string_view name, std::string_view folder);

// "NAME is being saved by another program; nothing was written": another
// save held the file for longer than a save waits.
[[nodiscard]] std::string busy_message(std::string_view name);

// "'1,5x' is not a valid floating point value": the whole text as read,
// blanks included.
[[nodiscard]] std::string invalid_number_message(std::string_view text);

// "Line 3 of the upper box holds the character 'Ω' (U+03A9), which an 8-bit
// script cannot hold", in UTF-8, with `where` ("Line 3 of the upper box") in
// UTF-8 too.
[[nodiscard]] std::string unmappable_message(std::string_view where, char32_t character);

enum class Box { upper, lower };

// "Line 3 of WHERE": a place in a text; `line` counts from zero.
[[nodiscard]] std::string line_place(std::size_t line, std::string_view where);

// "Line 3 of the upper box": where in a box, for unmappable_message; `line`
// counts from zero.
[[nodiscard]] std::string box_line_place(Box box, std::size_t line);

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
