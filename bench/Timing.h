// Timing a step of a benchmark per item, and the median of the runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace zebtq_bench {

// What the step costs per item, in nanoseconds, for a step over n items.
template <class F> double nanosecondsPer(std::size_t n, F&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(n);
}

// The middle one of an odd number of runs (the upper middle one of an even number).
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace zebtq_bench
