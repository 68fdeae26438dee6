#include "MemoryCheck.h"

#include "TextModel.h"

#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace kelvadrin {
namespace {

MemoryProbe& memory_probe()
{
    static MemoryProbe probe;
    return probe;
}

bool can_allocate(std::uint64_t bytes) noexcept
{
    // Where size_t has 32 bits, the cast below would turn 5 GiB into 1 GiB and the trial could
    // wrongly succeed.
    if (bytes > std::numeric_limits<std::size_t>::max())
        return false;
    const std::unique_ptr<char[]> block(new (std::nothrow) char[static_cast<std::size_t>(bytes)]);
    return block != nullptr;
}

} // namespace

std::uint64_t memory_to_open(std::uint64_t bytes) noexcept
{
    // The lines are not known before reading: the model reserves for short ones.
    const std::uint64_t held = text::memory_to_hold(bytes, 0);
    return held > std::numeric_limits<std::uint64_t>::max() - bytes ? held : held + bytes;
}

bool memory_available(std::uint64_t bytes)
{
    const MemoryProbe& probe = memory_probe();
    return probe ? probe(bytes) : can_allocate(bytes);
}

MemoryProbe set_memory_probe(MemoryProbe probe)
{
    return std::exchange(memory_probe(), std::move(probe));
}

} // namespace kelvadrin
