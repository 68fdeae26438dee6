// The one way failures reach the user: a modal box with the stop icon (the
// warning icon for what a "Start" that stands left as it was), the
// application title as caption and the message with its closing full stop;
// and the form's questions, in a box like it.
#pragma once

#include <QString>

#include <functional>

namespace kelvadrin {

// Shows `message`, ending it with "." unless it is empty or ends in a control
// character, a blank or one of "!" to ".".
void show_error(const QString& message);
// The same with the warning icon: what was done stands, and the message says
// what it left.
void show_warning(const QString& message);

// Runs one of the window's handlers. A failure inside it, out of memory
// included, ends the handler and goes to the error display, and the program
// goes on: no exception may reach Qt's event loop, which would end the program.
void guarded(const std::function<void()>& handler) noexcept;

// Asks a yes/no question, modal for the program; "No" is the default, and
// closing the box answers it. True for "Yes".
[[nodiscard]] bool ask_yes_no(const QString& question);

// The message as the box shows it.
[[nodiscard]] QString with_full_stop(const QString& message);

// Tests replace the box so that nothing blocks; gets (caption, text). Returns
// the previous sink; an empty sink restores the box.
using ErrorSink = std::function<void(const QString& caption, const QString& text)>;
ErrorSink set_error_sink(ErrorSink sink);

// Tests answer the questions in the user's place. Returns the previous one;
// an empty one brings the box back.
using QuestionSink = std::function<bool(const QString& caption, const QString& question)>;
QuestionSink set_question_sink(QuestionSink sink);

} // namespace kelvadrin
