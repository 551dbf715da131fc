#pragma once
// Bomb state that the census and the ruins read.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
// Standing bombs count among the moving objects.
#include "bonuses/animator_boxes.h"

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

}  // namespace cc
