#pragma once

#include <cstddef>

namespace kelvadrin::bench {

// The process's peak resident memory so far, in bytes; 0 where unknown.
std::size_t peak_memory_bytes();

// The process's memory now: resident (the working set on Windows); 0 where
// unknown.
std::size_t current_memory_bytes();

} // namespace kelvadrin::bench
