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

std::string cannot_open_message(std::string_view name)
{
    return "Cannot open file " + std::string(name);
}

std::string cannot_create_message(std::string_view name)
{
    return "Cannot create file " + std::string(name);
}

std::string failure_message(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return std::string(out_of_memory_message);
    return failure.what();
}

std::string not_text_message(std::string_view name, std::size_t line)
{
    return cannot_open_message(name) + ": line " + std::to_string(line)
        + " holds a NUL byte, which no text script holds";
}

std::string changed_message(std::string_view name)
{
    return std::string(name) + " was changed by another program since it was read" + std::string(nothing_written);
}

std::string folder_refused_message(std::string_view name, std::string_view folder)
{
    return std::string(name) + " cannot be saved: its folder " + std::string(folder)
        + " does not let a new file take its place" + std::string(nothing_written);
}

std::string busy_message(std::string_view name)
{
    return std::string(name) + " is being saved by another program" + std::string(nothing_written);
}

std::string too_large_message(std::string_view name, std::uint64_t size)
{
    const std::uint64_t tenths = (size + 50'000) / 100'000;
    return std::string(out_of_memory_message) + ": the script " + std::string(name) + " ("
        + std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10)
        + " MB) is too large for the window; kelvadrin-shift shifts it with less memory";
}

std::string code_page_message(std::string_view where, unsigned code_page)
{
    return std::string(where) + " holds bytes that the system's code page (" + std::to_string(code_page)
        + ") cannot show unchanged; kelvadrin-shift.exe keeps every byte";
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

std::string line_place(std::size_t line, std::string_view where)
{
    return "Line " + std::to_string(line + 1) + " of " + std::string(where);
}

std::string box_line_place(Box box, std::size_t line)
{
    return line_place(line, box == Box::upper ? "the upper box" : "the lower box");
}

} // namespace kelvadrin
