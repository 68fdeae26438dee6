// The text of a control, and a box's content as the 8-bit text the core works
// on: lines separated by CR LF, every byte kept.
#pragma once

#include "AnsiText.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvadrin::win {

[[nodiscard]] std::wstring window_text(HWND window);
// False when the control refuses the text (a box out of memory).
bool set_window_text(HWND window, std::wstring_view text);

[[nodiscard]] AnsiEncoding box_text(HWND box);
bool set_box_text(HWND box, std::string_view bytes);

// Puts the caret at the start of the line (zero-based) and scrolls it into view.
void move_caret_to_line(HWND box, std::size_t line);

} // namespace kelvadrin::win
