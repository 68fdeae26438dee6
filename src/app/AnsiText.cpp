/*
 * Converts between Windows-1252 bytes and Qt's UTF-16, with one list of 32 exceptions serving both
 * ways. Decoding looks each byte up in a 256-entry table built from that list at compile time;
 * encoding searches the list backwards, so the two stay inverse. Encoding stops at the first
 * character without a byte and reports it with its line.
 */
#include "AnsiText.h"

#include <array>
#include <utility>

namespace kelvadrin {
namespace {

// Windows-1252 from 0x80 to 0x9F; the unassigned bytes map to themselves.
constexpr std::array<char16_t, 32> high_controls = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

constexpr std::array<char16_t, 256> make_decode_table()
{
    std::array<char16_t, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = static_cast<char16_t>(b);
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        table[0x80 + i] = high_controls[i];
    return table;
}

constexpr auto decode_table = make_decode_table();

// The byte the table gives the character, if it has one.
std::optional<char> ansi_byte(char16_t c)
{
    // Outside 0x80 to 0x9F code and byte are equal. U+0085 goes on to the search and finds
    // nothing, since byte 0x85 stands for U+2026.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(static_cast<unsigned char>(c));
    for (std::size_t i = 0; i < high_controls.size(); ++i) {
        if (high_controls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

} // namespace

QString from_ansi(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast keeps the index from going negative where char is signed: byte 0x80 reads entry
    // 128, U+20AC.
    for (const char b : bytes)
        *out++ = QChar(decode_table[static_cast<unsigned char>(b)]);
    return text;
}

AnsiEncoding to_ansi(QStringView text)
{
    AnsiEncoding result;
    result.bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            result.bytes += "\r\n";
            ++line;
        } else if (const std::optional<char> byte = ansi_byte(c)) {
            result.bytes += *byte;
            // Counted at the LF of a CR LF; a lone CR or LF is written but starts no new line.
            if (c == u'\n' && i > 0 && text[i - 1] == u'\r')
                ++line;
        } else {
            // A surrogate pair is reported as one character, a lone surrogate by its own code.
            const bool pair
                = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            const char32_t character = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : c;
            result.unmappable = UnmappableCharacter{line, character};
            return result;
        }
    }
    return result;
}

} // namespace kelvadrin
