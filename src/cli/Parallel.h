// Running independent pieces of work on all processors.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace kelvadrin::cli {

// How many threads are worth starting for `bytes` of work, at most one per
// processor, each with at least `minimum` bytes.
[[nodiscard]] inline std::size_t threadCountFor(std::size_t bytes, std::size_t minimum) noexcept
{
    const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
    constexpr std::size_t maxThreads = 16;
    return std::max<std::size_t>(1, std::min({bytes / minimum, processors, maxThreads}));
}

// Runs work(0) .. work(count - 1) at once, all but the first on threads of
// their own; a thread that cannot be started leaves its work to this one.
// `work` must not throw.
template <typename Work> void runAtOnce(std::size_t count, const Work& work)
{
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (std::size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back(work, i);
        } catch (const std::system_error&) {
            work(i);
        }
    }
    work(std::size_t{0});
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace kelvadrin::cli
