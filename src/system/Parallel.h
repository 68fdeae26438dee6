// Running independent parts of work on all processors: reading a large file,
// shifting a large script.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace kelvadrin {

// Runs work(0) .. work(count - 1) on up to one thread per processor, this one
// included, each taking the next part no other has taken: processors do not
// all run at the same speed (a virtual one may share its core), so a faster
// one takes more parts. A thread that cannot be started leaves its parts to
// the others. `work` must not throw.
template <typename Work> void run_shared(std::size_t count, const Work& work)
{
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    constexpr std::size_t max_threads = 16;
    const std::size_t thread_count
        = std::min({count, std::size_t{std::max(1U, std::thread::hardware_concurrency())}, max_threads});
    std::vector<std::thread> threads;
    threads.reserve(thread_count);
    for (std::size_t i = 1; i < thread_count; ++i) {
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

// As run_shared, for work that may throw: the first exception, by part, is
// thrown again here once every part is done.
template <typename Work> void run_shared_throwing(std::size_t count, const Work& work)
{
    std::vector<std::exception_ptr> errors(count);
    run_shared(count, [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

} // namespace kelvadrin
