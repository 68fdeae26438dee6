// The texts the windows show about their boxes. They are the system's own
// wording and stay exactly as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin {

inline constexpr std::string_view memo_capacity_message = "Text exceeds memo capacity";

// "Out of memory: the script NAME (700.0 MB) is too large for the window;
// kelvadrin-shift shifts it with less memory": said before reading a script
// that cannot fit, with the name as the caller shows it and the size in
// millions of bytes.
[[nodiscard]] std::string too_large_message(std::string_view name, std::uint64_t size);

enum class Box { upper, lower };

// „TEXT“: a name or a caption as the German texts quote it.
[[nodiscard]] std::string in_quotes(std::string_view text);
// "A", "A und B", "A, B und C".
[[nodiscard]] std::string listed(const std::vector<std::string>& items);

// "Line 3 of the upper box": where in a box, for unmappable_message; `line`
// counts from zero.
[[nodiscard]] std::string box_line_place(Box box, std::size_t line);

} // namespace kelvadrin
