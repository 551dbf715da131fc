#pragma once
// The calling thread's CPU clock, in seconds: what benchmarks and step timing measure by, as other programs on
// the machine do not count in it.
#include <ctime>

namespace cc {

inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace cc
