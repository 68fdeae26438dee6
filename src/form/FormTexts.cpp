#include "FormTexts.h"

#include "messages.h"

namespace kelvadrin {

std::string too_large_message(std::string_view name, std::uint64_t size)
{
    const std::uint64_t tenths = (size + 50'000) / 100'000;
    return std::string(out_of_memory_message) + ": the script " + std::string(name) + " ("
        + std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10)
        + " MB) is too large for the window; kelvadrin-shift shifts it with less memory";
}

std::string in_quotes(std::string_view text)
{
    return "„" + std::string(text) + "“";
}

std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " und " : ", ";
        text += items[i];
    }
    return text;
}

std::string box_line_place(Box box, std::size_t line)
{
    return line_place(line, box == Box::upper ? "the upper box" : "the lower box");
}

} // namespace kelvadrin
