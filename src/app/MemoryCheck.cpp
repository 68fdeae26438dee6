/*
 * Estimates the memory a text box needs for a text and tests whether that much can be had, by a
 * trial allocation or by the probe a caller has set.
 */
#include "MemoryCheck.h"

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

std::uint64_t saturated(long double bytes) noexcept
{
    // Converting a value beyond the integer's range is undefined, so it is capped first.
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    return bytes >= static_cast<long double>(most) ? most : static_cast<std::uint64_t>(bytes);
}

} // namespace

std::uint64_t memory_to_show(std::uint64_t bytes, std::uint64_t lines) noexcept
{
    // A little more than measured: the box's copy grows in steps.
    return saturated(5.5L * static_cast<long double>(bytes) + 160.0L * static_cast<long double>(lines));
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
