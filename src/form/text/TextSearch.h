// Finding a text in a box's bytes, as Ctrl+F and F3 do.
#pragma once

#include "TextModel.h"

#include <array>
#include <optional>
#include <string_view>

namespace kelvadrin::text {

enum class Direction { forward, backward };

// The next place of `needle` from `from` on (forward) or the last one that
// ends at or before `from` (backward), going round the end of the text to
// its other end. With `folded` (a byte's lower-case byte, as CharacterTable
// gives it), letters match in either case.
[[nodiscard]] std::optional<Range> find(std::string_view text, std::string_view needle, std::size_t from,
    Direction direction, const std::array<unsigned char, 256>* folded = nullptr);

} // namespace kelvadrin::text
