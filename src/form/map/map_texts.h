// The texts of the map window, for both windows: its title and button, and
// what the line below the map says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvadrin::map {

inline constexpr std::string_view map_window_title = "Karte";
inline constexpr std::string_view show_all_caption = "Alles zeigen";

// "x 512,500  z -210,250": where the pointer is, the coordinates as given.
[[nodiscard]] std::string pointer_text(std::string_view x, std::string_view z);

// "Props/Crate_small, Zeile 4": the object nearest the pointer, its name
// (none when no "Object.create" came before it) and its line (counted from
// zero), in the script's 8-bit text.
[[nodiscard]] std::string object_text(std::string_view name, std::size_t line);

// "37 Objekte im Bereich", "1 Objekt im Bereich".
[[nodiscard]] std::string inside_text(std::size_t count);

} // namespace kelvadrin::map
