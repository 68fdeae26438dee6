/*
 * Turns messages, questions and escaped exceptions into modal boxes, or hands them to a
 * replacement function when one is set. Errors and warnings share one path that differs only in
 * the icon, and guarded() feeds caught exceptions into it. The two replacements live in
 * function-local statics, so they stay in force for the whole program until they are swapped
 * again.
 */
#include "ErrorDisplay.h"

#include "WindowText.h"
#include "messages.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <utility>

namespace kelvadrin {
namespace {

ErrorSink& current_sink()
{
    static ErrorSink sink;
    return sink;
}

QuestionSink& current_question_sink()
{
    static QuestionSink sink;
    return sink;
}

void show_box(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    // File names and script lines are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

QString with_full_stop(const QString& message)
{
    return QString::fromStdU16String(with_full_stop(message.toStdU16String()));
}

namespace {

void show_message(QMessageBox::Icon icon, const QString& message)
{
    const QString caption = QApplication::applicationName();
    const QString text = with_full_stop(message);
    // Caption and closing full stop are settled before this choice, so a sink gets the very text
    // the box would show; only the icon is lost to it.
    if (const ErrorSink& sink = current_sink())
        sink(caption, text);
    else
        show_box(icon, caption, text);
}

} // namespace

void show_error(const QString& message)
{
    show_message(QMessageBox::Critical, message);
}

void show_warning(const QString& message)
{
    show_message(QMessageBox::Warning, message);
}

bool ask_yes_no(const QString& question)
{
    const QString caption = QApplication::applicationName();
    if (const QuestionSink& sink = current_question_sink())
        return sink(caption, question);
    QMessageBox box(QMessageBox::Warning, caption, question, QMessageBox::Yes | QMessageBox::No,
        QApplication::activeWindow());
    // Enter and Escape both land on "No", so only a deliberate "Yes" returns true.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

void guarded(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& failure) {
        show_error(QString::fromLocal8Bit(failure_message(failure)));
    }
}

ErrorSink set_error_sink(ErrorSink sink)
{
    // The old sink is handed back so that a caller can put it back afterwards.
    return std::exchange(current_sink(), std::move(sink));
}

QuestionSink set_question_sink(QuestionSink sink)
{
    return std::exchange(current_question_sink(), std::move(sink));
}

} // namespace kelvadrin
