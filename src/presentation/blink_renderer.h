#pragma once
// Blinks its object's mesh on and off, as a bomb's warning light does while
// its fuse burns.
#include "platform/core/behaviour.h"

namespace cc {

class BlinkRenderer : public Behaviour {
public:
    float interval = 0.15f;  // scaled seconds on, then as long off
    void onActivate() override;

private:
    Routine blink();
};

}  // namespace cc
