#pragma once
// The special-ball pool, which the update-control driver also steps. Until
// the special balls are built it has no balls to fire and stays disabled.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class PoolSpecialBalls : public Behaviour {
public:
    static inline ClassWide<Handle<PoolSpecialBalls>> GetPoolSpecialBalls;
    void onCreate() override;
    void PoolSpecialBallsFixedUpdate();
};

}  // namespace cc
