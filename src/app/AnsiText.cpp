/*
 * Both boxes' directions share one Windows-1252 table, built on the first call, while the
 * program's own texts pass by it as UTF-8.
 */
#include "AnsiText.h"

#include "CharacterTable.h"

#include <utility>

namespace kelvadrin {
namespace {

const text::CharacterTable& windows_1252()
{
    static const text::CharacterTable table(text::windows_1252(), text::windows_1252());
    return table;
}

} // namespace

QString from_ansi(std::string_view bytes)
{
    return QString::fromStdU16String(windows_1252().decode(bytes));
}

AnsiEncoding to_ansi(QStringView text)
{
    // The cast lets the encoder read Qt's UTF-16 units in place, so the view must not outlive
    // `text`.
    text::Encoded encoded = windows_1252().encode(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    AnsiEncoding result{std::move(encoded.bytes), std::nullopt};
    if (encoded.unmappable)
        result.unmappable = encoded.unmappable->character;
    return result;
}

QString from_utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kelvadrin
