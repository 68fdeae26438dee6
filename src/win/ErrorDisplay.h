// The one way failures reach the user: a box with the stop icon and an OK
// button, modal for the whole program, the application title as caption and
// the message with its closing full stop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace kelvadrin::win {

// `owner` is the main window, which the box disables while it is open.
void show_error(HWND owner, std::wstring message);

// The program's title by the core's rule, from its own file name.
[[nodiscard]] const std::wstring& application_title();

// Tests take the box's place so that nothing blocks; gets (caption, text).
// Returns the previous sink; an empty sink brings the box back.
using ErrorSink = std::function<void(const std::wstring& caption, const std::wstring& text)>;
ErrorSink set_error_sink(ErrorSink sink);

} // namespace kelvadrin::win
