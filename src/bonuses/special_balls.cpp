#include "bonuses/special_balls.h"

#include "platform/core/registry.h"

namespace cc {

void PoolSpecialBalls::onCreate() { GetPoolSpecialBalls = this; }

// There are no special balls to fire yet, so a step has nothing to do; the rig
// keeps this behaviour disabled until they exist.
void PoolSpecialBalls::PoolSpecialBallsFixedUpdate() {}

CC_REGISTER_COMPONENT(PoolSpecialBalls) {}

}  // namespace cc
