/*
 * Builds the failure texts by plain concatenation, with the caller's text put in unchanged and no
 * full stop added.
 */
#include "messages.h"

#include "utf8.h"

#include <new>

namespace kelvadrin {

std::string invalid_number_message(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    return message;
}

std::string failure_message(const std::exception& failure)
{
    // The text of what() for bad_alloc is up to the standard library, so the type is tested and a
    // fixed wording used.
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return std::string(out_of_memory_message);
    return failure.what();
}

std::string unmappable_message(std::string_view where, char32_t character)
{
    constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string code;
    // Digits come lowest first and go in at the front, with zeros up to four: 0x3A9 grows as "9",
    // "A9", "3A9", "03A9".
    for (char32_t rest = character; rest != 0 || code.size() < 4; rest >>= 4)
        code.insert(code.begin(), hex_digits[rest & 0xF]);
    std::string message(where);
    message += " holds the character '";
    append_utf8(message, character);
    message += "' (U+" + code + "), which an 8-bit script cannot hold";
    return message;
}

std::string line_place(std::size_t line, std::string_view where)
{
    return "Line " + std::to_string(line + 1) + " of " + std::string(where);
}

} // namespace kelvadrin
