#pragma once
// The benchmarks time a step or a frame by the calling thread's CPU clock.
#include "platform/core/thread_clock.h"

namespace cc::bench {

using cc::threadSeconds;

}  // namespace cc::bench
