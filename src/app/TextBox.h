// A text box's content as the 8-bit text the core works on: lines separated
// by CR LF, every byte kept.
#pragma once

#include "AnsiText.h"

#include <string_view>

class QPlainTextEdit;

namespace kelvadrin {

// Both throw std::bad_alloc, the box left as it was, where the memory for the
// text obviously cannot be had: Qt would not survive running out of it.

// toPlainText() would turn U+00A0 into a space; the raw text keeps it.
[[nodiscard]] AnsiEncoding box_text(const QPlainTextEdit& box);

void set_box_text(QPlainTextEdit& box, std::string_view text);

} // namespace kelvadrin
