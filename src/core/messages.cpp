#include "messages.h"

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

} // namespace kelvadrin
