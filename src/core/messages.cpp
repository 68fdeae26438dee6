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

} // namespace kelvadrin
