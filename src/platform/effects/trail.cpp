/*
 * Turns an object's movement between frames into spaced dots, while the effects system holds the
 * trail as active. follow measures the step from the last position and hands the dots to
 * LooseEffects, which ages them from then on. Distance left over after the last dot carries into
 * the next call.
 */
#include "platform/effects/trail.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/effects/effects_system.h"
#include "platform/effects/loose_effects.h"

namespace cc {

CC_REGISTER_COMPONENT(Trail) {
    t.field("color", &Trail::color);
    t.field("size", &Trail::size);
    t.field("lifetime", &Trail::lifetime);
    t.field("spacing", &Trail::spacing);
    t.field("minSpeed", &Trail::minSpeed);
}

void Trail::onActiveChanged(bool active) {
    // Makes the next follow only record a starting point, so no dots bridge the inactive gap.
    placed_ = false;
    auto* fx = engine().system<EffectsSystem>();
    if (!fx) return;
    if (active)
        fx->addTrail(this);
    else
        fx->removeTrail(this);
}

void Trail::onDetach() {
    if (auto* fx = engine().system<EffectsSystem>()) fx->removeTrail(this);
}

void Trail::follow(LooseEffects& effects, float seconds) {
    const glm::vec3 now = transform().position();
    if (!placed_ || seconds <= 0.0f) {
        placed_ = true;
        last_ = now;
        carry_ = 0.0f;
        return;
    }
    const glm::vec3 step = now - last_;
    const float length = glm::length(step);
    last_ = now;
    if (length > maxSpeed * seconds || length < minSpeed * seconds) {
        carry_ = 0.0f;
        return;
    }
    // Dots from the older end of the step to the newer, the newest the biggest.
    float at = spacing - carry_;
    for (; at <= length; at += spacing) {
        const float back = (length - at) / length;  // 0 at the object, 1 at the step's start
        // Time since the object passed this point; the dot starts that much shrunk, with only its
        // remaining life.
        const float age = back * seconds;
        if (age >= lifetime) continue;
        effects.trailDot(now - step * back, color, size * (1.0f - age / lifetime), lifetime - age);
    }
    // With spacing 0.07, carry 0.05 and length 0.1, the marks fall at 0.02 and 0.09, leaving 0.01.
    carry_ = length - (at - spacing);
}

}  // namespace cc
