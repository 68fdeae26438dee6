#pragma once

#include <cstddef>

namespace kelvadrin::bench {

// The process's peak resident memory so far, in bytes; 0 where unknown.
std::size_t peak_memory_bytes();

// The peak from now on is measured from the memory now (Linux 4.0 and
// later); false where it cannot be, and the peak is the process's.
bool reset_peak_memory();

// Memory the process freed, and the allocator keeps, given back to the
// system, so that the resident memory is what is held (glibc); nothing
// elsewhere.
void release_free_memory();

// The process's memory now: resident (the working set on Windows); 0 where
// unknown.
std::size_t current_memory_bytes();

} // namespace kelvadrin::bench
