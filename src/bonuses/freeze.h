#pragma once
// The freeze bonus: every moving part of the level stands still until the
// bonus timer runs out. It takes its unit of stock only when something moves.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class BonusStockButton;

// What differs between the standard and the photo freeze.
struct FreezeKind {
    ClassWide<int>* timer;            // the bonus timer it ends on
    ClassWide<bool>* timerActive;     // a timed bonus of the level kind is running
    ClassWide<bool>* StopAnimActiveProcess;
};

// On the "ButtonStopMovingObjects" button, disabled until its press enables
// it; the stock button of its own kind on the same object holds the unit.
class Freeze : public Behaviour {
public:
    Handle<BonusStockButton> ButtonBonus_CountScript;
    float WaitFor_01 = 0.1f;

    explicit Freeze(const FreezeKind& kind) : kind_(kind) {}

    void onStart() override;
    void onActivate() override;
    void onFrame() override;
    // The press: enabling the behaviour starts the check.
    void Enable() { setEnabled(true); }

private:
    Routine IfMoveObjectsInScene();
    void takeBehaviours();
    const FreezeKind& kind_;
};

class ButtonStopMovingObjects : public Freeze {
public:
    Handle<ButtonStopMovingObjects> ButtonStopMovingObjectsScript;
    // True while a freeze is in force.
    static inline ClassWide<bool> StopAnimActiveProcess{false};
    static const FreezeKind kKind;

    ButtonStopMovingObjects() : Freeze(kKind) {}
    void onStart() override;
};

class ButtonStopMovingObjects_PhotoLevel : public Freeze {
public:
    static inline ClassWide<bool> StopAnimActiveProcess{false};
    static const FreezeKind kKind;

    ButtonStopMovingObjects_PhotoLevel() : Freeze(kKind) {}
};

}  // namespace cc
