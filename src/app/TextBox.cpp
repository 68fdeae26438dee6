#include "TextBox.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kelvadrin {

AnsiEncoding boxText(const QPlainTextEdit& box)
{
    return encodeAnsi(box.document()->toRawText());
}

void setBoxText(QPlainTextEdit& box, std::string_view text)
{
    box.setPlainText(decodeAnsi(text));
}

} // namespace kelvadrin
