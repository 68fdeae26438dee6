#include "TextBox.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kelvadrin {

AnsiEncoding box_text(const QPlainTextEdit& box)
{
    return to_ansi(box.document()->toRawText());
}

void set_box_text(QPlainTextEdit& box, std::string_view text)
{
    box.setPlainText(from_ansi(text));
}

} // namespace kelvadrin
