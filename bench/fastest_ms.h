#pragma once
// The fastest of `runs` timed runs of `work`, in milliseconds: the run least disturbed by the rest
// of the machine.
#include <algorithm>
#include <chrono>

template <typename Work>
double fastest_ms(int runs, Work work) {
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}
