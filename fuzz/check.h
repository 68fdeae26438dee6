// What the fuzz targets share: the input as text, and property checks that
// turn a broken property into a crash, so libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kelvadrin::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) noexcept
{
    return {reinterpret_cast<const char*>(data), size};
}

// Printable, with control bytes escaped, cut short for long texts.
inline std::string shown(std::string_view text)
{
    constexpr std::size_t limit = 200;
    std::string out;
    for (const char c : text.substr(0, limit)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    if (text.size() > limit)
        out += "...";
    return out;
}

inline void check(bool holds, const char* property, std::string_view detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n  %s\n", property, shown(detail).c_str());
    std::abort();
}

} // namespace kelvadrin::fuzz
