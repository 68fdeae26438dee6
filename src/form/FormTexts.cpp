#include "FormTexts.h"

#include "Utf8.h"
#include "messages.h"

namespace kelvadrin {

std::string too_large_message(std::string_view name, std::uint64_t size)
{
    const std::uint64_t tenths = (size + 50'000) / 100'000;
    return std::string(out_of_memory_message) + ": the script " + std::string(name) + " ("
        + std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10)
        + " MB) is too large for the window; kelvadrin-shift shifts it with less memory";
}

std::string line_place(std::size_t line, std::string_view where)
{
    return "Line " + std::to_string(line + 1) + " of " + std::string(where);
}

std::string box_line_place(Box box, std::size_t line)
{
    return line_place(line, box == Box::upper ? "the upper box" : "the lower box");
}

std::string unmappable_message(std::string_view where, char32_t character)
{
    constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string code;
    for (char32_t rest = character; rest != 0 || code.size() < 4; rest >>= 4)
        code.insert(code.begin(), hex_digits[rest & 0xF]);
    std::string message(where);
    message += " holds the character '";
    append_utf8(message, character);
    message += "' (U+" + code + "), which an 8-bit script cannot hold";
    return message;
}

} // namespace kelvadrin
