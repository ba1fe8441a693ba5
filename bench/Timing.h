// Timing helpers of the benchmarks that report a cost per entity.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace zebtq_bench {

// The time that `step` takes, in nanoseconds per one of its `n` entities.
template <class F> double nanosecondsPer(std::size_t n, F&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(n);
}

// The middle value (the upper one of an even count).
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace zebtq_bench
