#pragma once
// A short trail behind a fast object (a ball in flight): dots of its colour left along its
// path, a few centimetres apart whatever the frame rate, that shrink and fade within a
// moment. Nothing is left while it moves slowly (a ball rolling to rest) or when it jumps
// (a pooled ball put back at the cannon).
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace cc {

class LooseEffects;

class Trail : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.5f};
    float size = 0.14f;       // of the newest dot, world units
    float lifetime = 0.16f;   // seconds a dot lasts
    float spacing = 0.07f;    // world units between dots
    float minSpeed = 6.0f;    // units per second below which it leaves nothing
    float maxSpeed = 150.0f;  // a move faster than this is a jump, not flight

    // The effects system calls it after each frame with the frame's scaled seconds.
    void follow(LooseEffects& effects, float seconds);

    void onActiveChanged(bool active) override;
    void onDetach() override;

private:
    bool placed_ = false;
    glm::vec3 last_{0.0f};
    float carry_ = 0.0f;  // distance past the last dot
};

}  // namespace cc
