// Memory given back early on Windows: not done, the heap keeps its pages.
#include "Memory.h"

namespace kelvadrin {

void release_memory(const char*, const char*) noexcept { }

} // namespace kelvadrin
