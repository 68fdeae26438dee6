// The shift of a plain file, its parts at once, each read a step at a time
// into memory used over and over: only the shifted text takes new memory.
#pragma once

#include "ParallelShift.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace kelvadrin::cli {

// What shiftInPieces gives for the file's bytes, shifted in up to `parts`
// parts of whole lines, each read `step` bytes at a time, on as many threads
// as there are processors. Nothing where the
// general way is needed: the file is not a plain file that can be read, it has
// a NUL or a line break other than CR LF before its first failing line (so the
// window would load it changed), or it changed while being read.
[[nodiscard]] std::optional<ShiftedScript> shiftFileInParts(const QString& name, const OffsetTexts& offsets,
    std::size_t parts, std::size_t step = std::size_t{64} << 10);

} // namespace kelvadrin::cli
