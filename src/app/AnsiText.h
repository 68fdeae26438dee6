// The fields, the title and the messages that quote a script hold 8-bit text;
// Qt holds Unicode. This maps between the two with the boxes' Windows-1252
// table (text::windows_1252), its five unassigned bytes kept as the C1
// control characters of the same code, so every byte comes back unchanged.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

namespace kelvadrin {

[[nodiscard]] QString from_ansi(std::string_view bytes);

struct AnsiEncoding {
    std::string bytes; // meaningless when a character is unmappable
    std::optional<char32_t> unmappable; // the first character the table lacks
};

[[nodiscard]] AnsiEncoding to_ansi(QStringView text);

// The texts of the program's own, which are UTF-8.
[[nodiscard]] QString from_utf8(std::string_view text);

} // namespace kelvadrin
