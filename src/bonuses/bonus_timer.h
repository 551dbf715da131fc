#pragma once
// The 15-second count-down every timed bonus ends on, one for each level kind.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class Text;

// What differs between the standard and the photo bonus timer.
struct BonusCountdownKind {
    ClassWide<int>* timer;         // seconds left; 0 once the last timed bonus ran out
    ClassWide<bool>* timerActive;  // running from the press that armed it
    ClassWide<bool>* firingFlag;   // the update-control flag: the count moves only while it is set
    void (*armedTrigger)();        // the canvas trigger of the arming
    bool triggerBeforeArming;      // fired before the count is armed (else after)
    void (*ranOut)();              // the level's own steps when the count reaches 0
};

// The shared count-down; each kind's class keeps its own class-wide count.
class BonusCountdown : public Behaviour {
public:
    static constexpr int kBonusSeconds = 15;

    void onActivate() override;

protected:
    explicit BonusCountdown(const BonusCountdownKind& kind) : kind_(kind) {}

private:
    Routine countDown();
    void showSeconds();
    const BonusCountdownKind& kind_;
    Handle<Text> timerText_;
};

class TimerControl : public BonusCountdown {
public:
    static inline ClassWide<int> timer{15};
    static inline ClassWide<bool> TimerActive{false};
    static const BonusCountdownKind kKind;

    TimerControl() : BonusCountdown(kKind) {}
};

class TimerControl_PhotoLevel : public BonusCountdown {
public:
    static inline ClassWide<int> timer{15};
    static inline ClassWide<bool> TimerActive{false};
    static const BonusCountdownKind kKind;

    TimerControl_PhotoLevel() : BonusCountdown(kKind) {}
};

}  // namespace cc
