#include "ErrorDisplay.h"

#include "messages.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace kelvadrin::ErrorDisplay {
namespace {

Sink& currentSink()
{
    static Sink sink;
    return sink;
}

void showBox(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    // File names and script lines are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

QString withFullStop(const QString& message)
{
    return QString::fromStdU16String(with_full_stop(message.toStdU16String()));
}

void show(const QString& message)
{
    const QString caption = QApplication::applicationName();
    const QString text = withFullStop(message);
    if (const Sink& sink = currentSink())
        sink(caption, text);
    else
        showBox(caption, text);
}

Sink setSink(Sink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace kelvadrin::ErrorDisplay
