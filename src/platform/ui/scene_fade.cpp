#include "platform/ui/scene_fade.h"

#include <algorithm>

namespace cc {

float SceneFade::alpha(double now) const {
    const double t = std::clamp((now - startedAt_) / kSeconds, 0.0, 1.0);
    // Smooth at both ends, so neither the start nor the end of the fade shows as a step.
    return static_cast<float>(1.0 - t * t * (3.0 - 2.0 * t));
}

}  // namespace cc
