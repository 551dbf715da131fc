#include "platform/ui/press_bounce.h"

#include <algorithm>
#include <cmath>

namespace cc {

float PressBounce::held(double heldFor) {
    const float t = std::clamp(static_cast<float>(heldFor) / kSinkSeconds, 0.0f, 1.0f);
    // Ease out: quick at first, settling at the bottom.
    return 1.0f - kDepth * (1.0f - (1.0f - t) * (1.0f - t));
}

float PressBounce::released(float depthAtRelease, double since) {
    if (since >= kSpringSeconds || depthAtRelease <= 0.0f) return 1.0f;
    // A damped spring: about 2 % past full size at its first swing, then still.
    const float t = static_cast<float>(std::max(0.0, since));
    constexpr float kTwoPi = 6.2831853f;
    return 1.0f - depthAtRelease * std::exp(-7.0f * t) * std::cos(kTwoPi * 2.4f * t);
}

}  // namespace cc
