#pragma once
// Publishes the cannon's firing point, camera mount and laser emitter.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class CannonBallControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> PointPoolSpheres;  // child 0
    static inline ClassWide<Handle<GameObject>> CameraCannon;      // child 1
    static inline ClassWide<Handle<GameObject>> LaserCannon;       // child 6 of child 3

    void onStart() override;
};

// Publishes its child 0; nothing reads it.
class SpheresControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> Spheres;
    void onCreate() override;
};

// Empty start and frame hooks.
class SperesControl : public Behaviour {
public:
    void onStart() override {}
};

}  // namespace cc
