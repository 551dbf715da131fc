#pragma once
// Touch 0's movement turned into aim once per frame: frames come faster or
// slower than physics steps, and every pixel must count once. Banked by the
// frame's first physics step, or by the frame hook when the frame had none.
// A paused frame's movement (a slider in a menu) is not aim. The window's
// mouse aims at a share of a finger's rate.
#include <cstdint>

#include <glm/vec2.hpp>

namespace cc {

class SwipeBank {
public:
    // From the frame hook and at the start of each physics step.
    void bank();
    // The movement banked since the last take.
    glm::vec2 take();

private:
    glm::vec2 pending_{0.0f};
    uint64_t bankedFrame_ = 0;
};

}  // namespace cc
