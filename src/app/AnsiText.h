// The boxes hold 8-bit text; Qt holds Unicode. This maps between the two with
// the Windows-1252 table, its five unassigned bytes (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) kept as the C1 control characters of the same code, so every byte
// comes back unchanged.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

namespace kelvadrin {

[[nodiscard]] QString from_ansi(std::string_view bytes);

struct UnmappableCharacter {
    qsizetype line = 0; // zero-based, counting CR LF and paragraph breaks
    char32_t character = 0;
};

struct AnsiEncoding {
    std::string bytes;
    std::optional<UnmappableCharacter> unmappable; // the first character the table lacks
};

// Paragraph and line separators (U+2029, U+2028), which a text box's raw text
// holds between its lines, become CR LF.
[[nodiscard]] AnsiEncoding to_ansi(QStringView text);

} // namespace kelvadrin
