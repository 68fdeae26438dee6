// The one way failures reach the user (and what a "Start" that stands left
// as it was, with the warning icon): a box with the stop icon and an OK
// button, modal for the whole program, the application title as caption and
// the message with its closing full stop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace kelvadrin::win {

// `owner` is the main window, which the box disables while it is open.
void show_error(HWND owner, std::wstring message);
// The same with the warning icon: what was done stands, and the message says
// what it left.
void show_warning(HWND owner, std::wstring message);

// Asks a yes/no question in a box like the error box, with the warning icon;
// "No" is the default. True for "Yes".
[[nodiscard]] bool ask_yes_no(HWND owner, const std::wstring& question);

// The program's title by both windows' rule (WindowText.h), from its own file name.
[[nodiscard]] const std::wstring& application_title();

// Tests take the box's place so that nothing blocks; gets (caption, text).
// Returns the previous sink; an empty sink brings the box back.
using ErrorSink = std::function<void(const std::wstring& caption, const std::wstring& text)>;
ErrorSink set_error_sink(ErrorSink sink);

// Tests answer the questions in the user's place; gets (caption, question).
// Returns the previous one; an empty one brings the box back.
using QuestionSink = std::function<bool(const std::wstring& caption, const std::wstring& question)>;
QuestionSink set_question_sink(QuestionSink sink);

} // namespace kelvadrin::win
