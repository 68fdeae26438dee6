/*
 * Decodes and encodes UTF-8 one character at a time. Reading is strict, and a failed read still
 * reports size 1, so a loop advancing by the size always gets on. Writing does not check its code:
 * it expects one that read_utf8 would accept.
 */
#include "Utf8.h"

namespace kelvadrin {

Utf8Character read_utf8(std::string_view text, std::size_t at) noexcept
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t size = 0;
    char32_t code = 0;
    char32_t least = 0; // the smallest code that needs this many bytes
    if ((lead & 0xE0) == 0xC0) {
        size = 2, code = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3, code = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        return {};
    }
    // Compared as a remainder, which cannot wrap since `at` lies inside the text.
    if (text.size() - at < size)
        return {};
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        // Six bits join per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = code << 6 | (next & 0x3Fu);
    }
    // C0 80 decodes to 0, below its least 0x80, and is refused here.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, size, true};
}

void append_utf8(std::string& out, char32_t code)
{
    const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        // 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        byte(0xC0 | code >> 6);
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3F));
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

} // namespace kelvadrin
