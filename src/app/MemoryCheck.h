// Whether the memory for a text can be had before Qt is asked for it: Qt's
// text boxes do not survive running out of memory while they take a text, so
// a text that cannot fit is refused beforehand.
#pragma once

#include <cstdint>
#include <functional>

namespace kelvadrin {

// The memory a box takes while it is given an 8-bit text of `bytes` bytes in
// `lines` lines, that text included: its UTF-16 copy, the box's own as it
// grows, and each line's place (measured with Qt 6.4: 5.2 bytes a byte and
// 135 a line).
[[nodiscard]] std::uint64_t memory_to_show(std::uint64_t bytes, std::uint64_t lines) noexcept;

// Whether `bytes` could be had now: taken in one block and given back at once,
// which costs address space but no memory that is written.
[[nodiscard]] bool memory_available(std::uint64_t bytes);

// Tests stand in for the memory the program can have. Returns the previous
// one; an empty one brings back the real.
using MemoryProbe = std::function<bool(std::uint64_t bytes)>;
MemoryProbe set_memory_probe(MemoryProbe probe);

} // namespace kelvadrin
