#include "Unit1.h"

#include "AnsiText.h"
#include "ErrorDisplay.h"
#include "TextBox.h"
#include "shift.h"

#include <QGuiApplication>
#include <QLocale>

#include <optional>
#include <string>

using namespace kelvadrin;

namespace {

constexpr QPoint storedPosition{395, 129};
constexpr QSize storedOuterSize{576, 598};

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The user's decimal separator, asked afresh so a change of settings counts
// at the next run; "." where the locale gives no single 8-bit character.
char regionalDecimalSeparator()
{
    const AnsiEncoding point = encodeAnsi(QLocale().decimalPoint());
    return !point.unmappable && point.bytes.size() == 1 ? point.bytes.front() : '.';
}

std::optional<std::string> fieldText(const QLineEdit& field, const QString& caption)
{
    AnsiEncoding text = encodeAnsi(field.text());
    if (text.unmappable) {
        ErrorDisplay::show(unmappableMessage(caption, *text.unmappable));
        return std::nullopt;
    }
    return std::move(text.bytes);
}

std::optional<std::string> boxLines(const QPlainTextEdit& box, const QString& name)
{
    AnsiEncoding text = boxText(box);
    if (text.unmappable) {
        const QString where = QStringLiteral("Line %1 of the %2").arg(text.unmappable->line + 1).arg(name);
        ErrorDisplay::show(unmappableMessage(where, *text.unmappable));
        return std::nullopt;
    }
    return std::move(text.bytes);
}

void setEcho(QLineEdit& field, const std::optional<std::string>& text)
{
    if (text)
        field.setText(decodeAnsi(*text));
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    // Captions grow to fit the font at hand, which may be wider than the stored one.
    for (QLabel* label : {Label1, Label2, Label3})
        label->resize(label->size().expandedTo(label->sizeHint()));
    move(storedPosition);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
}

// The stored size is the outer one; the frame is known only once shown.
void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(placed_, true))
        return;
    const QSize frame = frameGeometry().size() - size();
    resize(storedOuterSize - frame);
    move(storedPosition);
}

void TForm1::Button1Click() { }

void TForm1::Button2Click()
{
    const auto source = boxLines(*Memo1, QStringLiteral("upper box"));
    if (!source)
        return;
    const auto x = fieldText(*Edit1, Label1->text());
    const auto y = x ? fieldText(*Edit2, Label2->text()) : std::nullopt;
    const auto z = y ? fieldText(*Edit3, Label3->text()) : std::nullopt;
    if (!z)
        return;

    ShiftResult result;
    {
        const BusyCursor busy;
        result = shift_positions(*source, {*x, *y, *z}, regionalDecimalSeparator());
        setBoxText(*Memo2, result.text);
        setEcho(*Edit5, result.echo_x);
        setEcho(*Edit4, result.echo_y);
        setEcho(*Edit6, result.echo_z);
        if (result.working_text)
            setWindowTitle(decodeAnsi(*result.working_text));
    }
    if (result.failure)
        ErrorDisplay::show(decodeAnsi(result.failure->message));
}

void TForm1::Button3Click() { }
