#pragma once
// The calling thread's CPU clock, in seconds: what the benchmarks time a step or a frame by.
#include <ctime>

namespace cc::bench {

inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace cc::bench
