/*
 * Times repeated runs on the steady clock, which changes of the system time do not move, and takes
 * the median so that one slow run hardly counts.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace kelvadrin::bench {

inline double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value; of four, this takes the third.
    return values[values.size() / 2];
}

// Median wall time of `runs` calls of `work`, in seconds.
template <typename Work> double median_seconds(int runs, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(seconds_since(start));
    }
    return median(std::move(times));
}

} // namespace kelvadrin::bench
