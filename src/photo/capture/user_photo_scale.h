#pragma once
// The photo quad grows, keeping its shape, until its edge first reaches the frame.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Camera;
class RectTransform;

// Added to a new photo quad: shrinks it to a speck at once, then grows it 1.2 times a physics
// step while ScaleUserPhoto holds.
class UserPhotoScale : public Behaviour {
public:
    static inline ClassWide<bool> ScaleUserPhoto{true};
    void onCreate() override;
    void onPhysicsStep() override;
};

// On the frame's trigger volume: the photo touching it stops the growth.
class UserPhotoControl : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
};

// Lays the frame's four trigger bars (children 0-3: left, right, bottom, top) along the
// reference rectangle as the photo camera sees it, so the photo fits the crop at any screen size.
class PhotoFrameFit : public Behaviour {
public:
    Handle<RectTransform> rectObjEtalonScreen;
    Handle<Camera> cam;
    float barWidth = 6.0f;
    void onFrame() override;
};

}  // namespace cc
