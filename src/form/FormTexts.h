// The texts of the form's messages and questions, for both windows. They are
// the system's own wording and stay exactly as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvadrin {

inline constexpr std::string_view memo_capacity_message = "Text exceeds memo capacity";

// "Out of memory: the script NAME (700.0 MB) is too large for the window;
// kelvadrin-shift shifts it with less memory": said before reading a script
// that cannot fit, with the name as the caller shows it and the size in
// millions of bytes.
[[nodiscard]] std::string too_large_message(std::string_view name, std::uint64_t size);

enum class Box { upper, lower };

// "Line 3 of WHERE": a place in a text; `line` counts from zero.
[[nodiscard]] std::string line_place(std::size_t line, std::string_view where);

// "Line 3 of the upper box": where in a box, for unmappable_message; `line`
// counts from zero.
[[nodiscard]] std::string box_line_place(Box box, std::size_t line);

// "WHERE holds the character 'Ω' (U+03A9), which an 8-bit script cannot
// hold", in UTF-8, with `where` (a field's caption, a line_place) in UTF-8 too.
[[nodiscard]] std::string unmappable_message(std::string_view where, char32_t character);

} // namespace kelvadrin
