#include "messages.h"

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

} // namespace kelvadrin
