// Running independent parts of work on all processors.
#pragma once

#include <algorithm>
#include <atomic>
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

// How many parts to cut `bytes` of work into: one where a single thread is
// worth it, else up to three per thread, each of at least `minimum` bytes.
// Processors do not all run at the same speed (a virtual one may share its
// core), so a faster one should be able to take more parts than the others.
[[nodiscard]] inline std::size_t partCountFor(std::size_t bytes, std::size_t minimum) noexcept
{
    const std::size_t threads = threadCountFor(bytes, minimum);
    return threads == 1 ? 1 : std::clamp<std::size_t>(bytes / minimum, threads, 3 * threads);
}

// Runs work(0) .. work(count - 1) on up to one thread per processor, this one
// included, each taking the next part no other has taken. A thread that
// cannot be started leaves its parts to the others. `work` must not throw.
template <typename Work> void runShared(std::size_t count, const Work& work)
{
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    const std::size_t threadCount = threadCountFor(count, 1);
    std::vector<std::thread> threads;
    threads.reserve(threadCount);
    for (std::size_t i = 1; i < threadCount; ++i) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error&) {
            break;
        }
    }
    worker();
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace kelvadrin::cli
