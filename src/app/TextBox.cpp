/*
 * Moves text between Qt's boxes and 8-bit strings, checking the memory before Qt makes its copies.
 */
#include "TextBox.h"

#include "MemoryCheck.h"
#include "lines.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include <new>

namespace kelvadrin {

AnsiEncoding box_text(const QPlainTextEdit& box)
{
    // The UTF-16 copy and the bytes made of it.
    const auto characters = static_cast<std::uint64_t>(box.document()->characterCount());
    if (!memory_available(3 * characters))
        throw std::bad_alloc();
    return to_ansi(box.document()->toRawText());
}

void set_box_text(QPlainTextEdit& box, std::string_view text)
{
    // The text itself is in memory already, so its size comes off: 100 bytes in 2 lines need 870 -
    // 100 = 770.
    if (!memory_available(memory_to_show(text.size(), count_lines(text)) - text.size()))
        throw std::bad_alloc();
    box.setPlainText(from_ansi(text));
}

} // namespace kelvadrin
