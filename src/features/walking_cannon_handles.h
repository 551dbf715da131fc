#pragma once
// What the walking cannon publishes for the camera: the cannon itself and the
// pivots the camera circles around a bomb or a box group. The behaviours that
// drive the walking cannon build on these classes.
#include "bonuses/orbit_points.h"
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class WalkingCannonControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> Cannon;
    static inline ClassWide<Handle<GameObject>> tr;
};

}  // namespace cc
