// The text of a control, and a box's content as the 8-bit text the core works
// on: lines separated by CR LF, every byte kept.
#pragma once

#include "AnsiText.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvadrin::win {

[[nodiscard]] std::wstring window_text(HWND window);
// False when the control refuses the text (a box out of memory).
bool set_window_text(HWND window, std::wstring_view text);

[[nodiscard]] AnsiEncoding box_text(HWND box);

// What came of giving a box a text; false when the box keeps its own.
struct BoxFill {
    bool taken = false;
    // Why not, when a line's bytes would not come back from the box unchanged
    // (zero-based); otherwise the box refused the text (out of memory).
    std::optional<std::size_t> changed_line;
    explicit operator bool() const noexcept { return taken; }
};

BoxFill set_box_text(HWND box, std::string_view bytes);

// Whether the box holds the bytes as its text.
[[nodiscard]] bool box_holds(HWND box, std::string_view bytes);

// Ctrl+A in an edit control, which the control leaves alone, selects all of
// it and types nothing. True when the message was that key.
bool select_all_on_ctrl_a(const MSG& message);

// Puts the caret at the start of the line (zero-based) and scrolls it into view.
void move_caret_to_line(HWND box, std::size_t line);

} // namespace kelvadrin::win
