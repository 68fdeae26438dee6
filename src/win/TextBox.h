// The text of a control, and Ctrl+A in the edit fields.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kelvadrin::win {

[[nodiscard]] std::wstring window_text(HWND window);
// False when the control refuses the text.
bool set_window_text(HWND window, std::wstring_view text);

// Ctrl+A in an edit control, which the control leaves alone, selects all of
// it and types nothing. True when the message was that key.
bool select_all_on_ctrl_a(const MSG& message);

} // namespace kelvadrin::win
