// The shift of one large script, done in pieces on several processors.
#pragma once

#include "shift.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvadrin::cli {

struct ShiftedScript {
    // Joined in order, the text shift_positions gives for the whole script.
    std::vector<std::string> pieces;
    std::size_t shiftedLines = 0;
    // The first failure in line order, its line counted over the whole script.
    std::optional<ShiftFailure> failure;
};

// Up to three pieces per processor, each of at least a few hundred KiB.
[[nodiscard]] std::size_t pieceCountFor(std::size_t textSize) noexcept;

// shift_positions(text, offsets, '.') in up to `pieceCount` pieces cut after a
// CR LF, shared among up to one thread per processor. Lines are independent,
// so the pieces join to the text of the whole.
[[nodiscard]] ShiftedScript shiftInPieces(
    std::string_view text, const OffsetTexts& offsets, std::size_t pieceCount);

// The pieces as one text, built in the first one's memory when it has room.
[[nodiscard]] std::string joinPieces(std::vector<std::string> pieces);

} // namespace kelvadrin::cli
