#pragma once
// Orbit points: objects that keep circling a point about the world's up axis
// at 100 degrees a second. The camera flies to an orbit point's child 0 while
// a bomb goes off or a box group is cleared.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

// Circles the standing bomb (the photo bomb's place when no standard bomb is left).
class RotateAroundControl : public Behaviour {
public:
    float degreesPerSecond = 100.0f;

    static inline ClassWide<bool> BombRotateAroundBool{true};
    static inline ClassWide<bool> BoxesRotateAroundBool{false};
    static inline ClassWide<Handle<GameObject>> ChildRotatePointTransform;

    void onStart() override;
    void onPhysicsStep() override;
};

// Circles its parent.
class RotateAroundBoxesControl : public Behaviour {
public:
    float degreesPerSecond = 100.0f;

    static inline ClassWide<bool> BoxesRotateAroundBool{false};
    static inline ClassWide<Handle<GameObject>> ChildRotatePointTransform;

    void onStart() override;
    void onPhysicsStep() override;
};

// Turns `o` about the world up axis through `centre` by `degrees`.
void rotateAroundUp(GameObject& o, const glm::vec3& centre, float degrees);

}  // namespace cc
