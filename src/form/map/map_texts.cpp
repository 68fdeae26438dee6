/*
 * Builds the German texts for the line below the map; numbers for the pointer arrive already
 * formatted.
 */
#include "map_texts.h"

namespace kelvadrin::map {

std::string pointer_text(std::string_view x, std::string_view z)
{
    return "x " + std::string(x) + "  z " + std::string(z);
}

std::string object_text(std::string_view name, std::size_t line)
{
    std::string text;
    if (!name.empty())
        text.append(name).append(", ");
    return text + "Zeile " + std::to_string(line + 1);
}

std::string inside_text(std::size_t count)
{
    // Zero takes the plural.
    return std::to_string(count) + (count == 1 ? " Objekt im Bereich" : " Objekte im Bereich");
}

} // namespace kelvadrin::map
