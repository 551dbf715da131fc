#pragma once
// The freeze bonus: every moving part of the level stands still until the
// bonus timer runs out. It takes its unit of stock only when something moves.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class ButtonBonus_Count;

// On the "ButtonStopMovingObjects" button, disabled until its press enables it.
class ButtonStopMovingObjects : public Behaviour {
public:
    Handle<ButtonStopMovingObjects> ButtonStopMovingObjectsScript;
    Handle<ButtonBonus_Count> ButtonBonus_CountScript;
    float WaitFor_01 = 0.1f;

    // True while a freeze is in force.
    static inline ClassWide<bool> StopAnimActiveProcess{false};

    void onStart() override;
    void onActivate() override;
    void onFrame() override;
    // The press: enabling the behaviour starts the check.
    void Enable() { setEnabled(true); }

private:
    Routine IfMoveObjectsInScene();
    void takeBehaviours();
};

}  // namespace cc
