// Reading the scripts to shift, as the window would hold them once opened.
#pragma once

#include "Buffers.h"

#include <QString>

#include <iosfwd>
#include <string_view>

namespace kelvadrin::cli {

struct ScriptInput {
    ScriptBytes bytes;
    QString error; // empty when the input was read
};

// Reads standard input for "-", otherwise the file of that name with the
// shared reader, whole and unchanged. Failures carry the shared reader's
// messages ("Cannot open file NAME"), or "Stream read error".
[[nodiscard]] ScriptInput readScriptInput(const QString& name, std::istream& in);

// True when normalize_line_breaks would give `bytes` back unchanged: no NUL,
// every CR followed by LF and every LF preceded by CR.
[[nodiscard]] bool hasWindowLineBreaks(std::string_view bytes) noexcept;

// The text the window holds after opening a file of these bytes.
[[nodiscard]] ScriptBytes windowText(ScriptBytes bytes);

} // namespace kelvadrin::cli
