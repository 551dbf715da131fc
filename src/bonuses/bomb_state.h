#pragma once
// Bomb state that the census and the ruins read.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "bonuses/standing_bomb.h"

namespace cc {

// Number of moving objects in the level (the freeze bonus needs one).
class AnimatorBoxesControl : public Behaviour {
public:
    static inline ClassWide<int> AnimationIntObjects{0};
    void onCreate() override { AnimationIntObjects = 0; }
};

}  // namespace cc
