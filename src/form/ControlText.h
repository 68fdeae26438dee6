// A control's text as the 8-bit text of a script: what a window's field
// holds, and what the Win32 window makes of any text of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kelvadrin::form {

struct ControlText {
    std::string bytes; // meaningless when a character is unmappable
    struct Unmappable {
        std::size_t line = 0; // zero-based, counting CR LF
        char32_t character = 0;
    };
    // The first character 8-bit text cannot hold.
    std::optional<Unmappable> unmappable;
};

} // namespace kelvadrin::form
