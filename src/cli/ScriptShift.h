// The shift of one whole script as the tool does it: the window's loading
// and "Start", in pieces shared among the processors.
#pragma once

#include "shift.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::cli {

struct ShiftedScript {
    // Joined in order, the text the window would save.
    std::vector<std::string> pieces;
    std::size_t shifted_lines = 0;
    // The first failure in line order, its line counted over the whole script.
    std::optional<ShiftFailure> failure;
};

// What the window holds after opening a file of these bytes and pressing
// "Start" with `offsets` typed with "." as the decimal point: the bytes cut
// before their first NUL, every line break made CR LF, the position lines
// shifted. The bytes are cut into pieces of about `piece_size` bytes after a
// line break, and the pieces are shifted at once on up to one thread per
// processor. The memory of each piece is given back to the system once it is
// shifted, so the caller must not read `bytes` afterwards.
[[nodiscard]] ShiftedScript shift_script(
    std::string_view bytes, const OffsetTexts& offsets, std::size_t piece_size = std::size_t{1} << 20);

} // namespace kelvadrin::cli
