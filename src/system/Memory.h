// Memory the system may take back early, one file per system
// (MemoryPosix.cpp, MemoryWin32.cpp).
#pragma once

namespace kelvadrin {

// Gives the memory of the whole pages between `begin` and `end` back to the
// system; the bytes there are not read again. Nothing happens where the
// system cannot take them.
void release_memory(const char* begin, const char* end) noexcept;

} // namespace kelvadrin
