// Whether the memory for a script can be had before it is read, so that a
// script too large for the window is refused before the wait for reading it.
#pragma once

#include <cstdint>
#include <functional>

namespace kelvadrin {

// The memory opening a script of `bytes` bytes takes at its peak: the file
// as read and its copy with CR LF line breaks, which the box then keeps with
// the index of its lines (measured: 2.0 to 2.1 bytes a byte, lines of 37 bytes).
[[nodiscard]] std::uint64_t memory_to_open(std::uint64_t bytes) noexcept;

// Whether `bytes` could be had now: taken in one block and given back at once,
// which costs address space but no memory that is written.
[[nodiscard]] bool memory_available(std::uint64_t bytes);

// Tests stand in for the memory the program can have. Returns the previous
// one; an empty one brings back the real.
using MemoryProbe = std::function<bool(std::uint64_t bytes)>;
MemoryProbe set_memory_probe(MemoryProbe probe);

} // namespace kelvadrin
