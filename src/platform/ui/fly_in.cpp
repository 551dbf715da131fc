/*
 * Turns the time since the widget was last shown into a scale, an offset and an opacity.
 * Activation only stamps the clock; the rest is computed from the caller's time.
 */
#include "platform/ui/fly_in.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

CC_REGISTER_COMPONENT(FlyIn) {
    t.field("from", &FlyIn::from);
    t.field("fromScale", &FlyIn::fromScale);
    t.field("delay", &FlyIn::delay);
    t.field("seconds", &FlyIn::seconds);
}

void FlyIn::onActiveChanged(bool active) {
    if (active) shownAt_ = engine().time().realTime;
}

float FlyIn::progress(double now) const {
    if (seconds <= 0.0f) return 1.0f;
    return static_cast<float>(std::clamp((now - shownAt_ - delay) / seconds, 0.0, 1.0));
}

UiFrame FlyIn::frame(double now, glm::vec2 pivot, float unit) const {
    const float t = progress(now);
    // Ease out with a little overshoot ("back"), landing exactly at 1.
    constexpr float kBack = 1.6f;
    const float u = t - 1.0f;
    // At t = 0 this is 1 - 2.6 + 1.6 = 0; at t = 0.5 it is 1.075, past the target; at t = 1 it is
    // 1.
    const float landed = 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    const float scale = fromScale + (1.0f - fromScale) * landed;
    UiFrame f;
    f.scale = glm::vec2(scale);
    f.offset = pivot - pivot * scale + from * unit * (1.0f - landed);
    return f;
}

float FlyIn::alpha(double now) const {
    const float t = progress(now);
    // Needed because progress 0 would already give 0.2 below.
    if (now - shownAt_ < delay) return 0.0f;
    return std::min(1.0f, t / 0.3f + 0.2f);
}

}  // namespace cc
