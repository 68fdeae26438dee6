// The keyboard among a window's controls as in a dialog: its shortcuts, Ctrl+A
// in the edit controls, Tab and Shift+Tab from control to control.
#pragma once

#include <windows.h>

namespace kelvadrin::win {

// Keyboard input for `form` before it is dispatched. True when it was used.
bool translate_dialog_keys(HWND form, HACCEL shortcuts, MSG& message);

// WM_NEXTDLGCTL: a box in the tab order hands Tab to its parent as a dialog's
// controls do, and the form moves the focus on as the dialog manager would.
void move_focus_on(HWND form, WPARAM which, LPARAM by_handle);

} // namespace kelvadrin::win
