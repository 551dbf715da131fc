#pragma once
// The bird levels' own ball pool, on the fire button: while the button is
// held it launches one pooled ball every 0.2 s + 0.008 s of scaled time,
// with no ball count and no colour.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "platform/core/rhythm.h"
#include "platform/ui/pointer_events.h"
#include "shooting/sphere_control.h"

namespace cc {

class RigidBody;

class PoolBallsBirdsLevel : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    Handle<GameObject> Balls;  // its children are the pooled balls; scene
    int SpecialBallcurrentIndex = 0;
    float WaitTime = 0.2f;     // made at start from SphereDrop1
    float WaitTime2 = 0.008f;  // made at start from SphereDrop2

    static inline ClassWide<bool> shotStart{false};
    // Changed only by the button's pointer events; kept across scene loads.
    static inline ClassWide<bool> PressButtonBool{false};
    static inline ClassWide<float> SphereDrop1{0.2f};
    static inline ClassWide<float> SphereDrop2{0.008f};

    void onStart() override;
    void onPhysicsStep() override;
    // A button that goes (the level is left, a window covers it) gets no
    // pointer-up: it lets go here, so the next level does not fire unpressed.
    void onDeactivate() override { PressButtonBool = false; }
    void onPointerDown(const PointerEventData&) override { PressButtonBool = true; }
    void onPointerUp(const PointerEventData&) override { PressButtonBool = false; }

    void RestartCorut();
    // Balls launched since the level started (the autoplayer's report reads it).
    int launched() const { return launched_; }

    std::string checkData() const;

private:
    Rhythm firing_;
    int launched_ = 0;
};

// One ball of that pool: a pooled ball like the stream's.
class SphereControlBirdsLevel : public PooledBall {};

}  // namespace cc
