#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace kelvadrin::bench {

// Median wall time of `runs` calls of `work`, in seconds.
template <typename Work> double median_seconds(int runs, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace kelvadrin::bench
