#pragma once
// Bomb state that the census and the ruins read.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class bomb : public Behaviour {
public:
    static inline ClassWide<bool> DestroyBool{false};
    static inline ClassWide<bool> oneToch{true};
};

class BombPhotoLevel : public Behaviour {
public:
    static inline ClassWide<bool> DestroyBool{false};
    static inline ClassWide<bool> oneToch{true};
};

// Number of moving objects in the level (the freeze bonus needs one).
class AnimatorBoxesControl : public Behaviour {
public:
    static inline ClassWide<int> AnimationIntObjects{0};
    void onCreate() override { AnimationIntObjects = 0; }
};

}  // namespace cc
