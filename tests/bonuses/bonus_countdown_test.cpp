// The bonus count-down written once for both level kinds: each kind's count
// waits on its own firing flag, fires its own canvas triggers and keeps its
// own class-wide count.
#include <string>

#include <gtest/gtest.h>

#include "bonuses/bonus_timer.h"
#include "photo/photo_update_control.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/ui/text.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// The canvas animator goes to a state named after each trigger it gets.
const char* kTriggerNamedStates = R"({
  "parameters": [{"name": "ElectricSetActive", "type": "trigger"},
                 {"name": "ElectricSetActive_PhotoLevel", "type": "trigger"},
                 {"name": "ElectricSetActiveParent", "type": "trigger"},
                 {"name": "ElectricSetActiveParent_PhotoLevel", "type": "trigger"}],
  "default": "idle",
  "states": [{"name": "idle"}, {"name": "ElectricSetActive"}, {"name": "ElectricSetActive_PhotoLevel"},
             {"name": "ElectricSetActiveParent"}, {"name": "ElectricSetActiveParent_PhotoLevel"}],
  "transitions": [
    {"from": "*", "to": "ElectricSetActive", "when": ["ElectricSetActive"]},
    {"from": "*", "to": "ElectricSetActive_PhotoLevel", "when": ["ElectricSetActive_PhotoLevel"]},
    {"from": "*", "to": "ElectricSetActiveParent", "when": ["ElectricSetActiveParent"]},
    {"from": "*", "to": "ElectricSetActiveParent_PhotoLevel", "when": ["ElectricSetActiveParent_PhotoLevel"]}]
})";

// The members are references, so assigning through a const Kind still changes the real class-wide
// values that the components read.
struct Kind {
    const char* component;
    ClassWide<int>& timer;
    ClassWide<bool>& ownFlag;
    ClassWide<bool>& otherFlag;
    ClassWide<int>& otherTimer;
    // Both strings name states in kTriggerNamedStates, where each state shares its trigger's name,
    // so the current state tells which trigger was taken last.
    const char* armedState;
    const char* ranOutState;
};

// The rows mirror each other: what is own in one is other in the next, so every check runs in both
// directions.
const Kind kKinds[] = {
    {"TimerControl", TimerControl::timer, SetactiveUpdateControl::UpdateEnableBool,
     SetActiveUpdateControl_PhotoLevel::UpdateEnableBool, TimerControl_PhotoLevel::timer, "ElectricSetActive",
     "ElectricSetActiveParent"},
    {"TimerControl_PhotoLevel", TimerControl_PhotoLevel::timer, SetActiveUpdateControl_PhotoLevel::UpdateEnableBool,
     SetactiveUpdateControl::UpdateEnableBool, TimerControl::timer, "ElectricSetActive_PhotoLevel",
     "ElectricSetActiveParent_PhotoLevel"},
};

class BonusCountdownKinds : public ::testing::TestWithParam<Kind> {
protected:
    // The controller has to be in the library before armTimer loads the scene, whose Animator asks
    // for it by name.
    BonusCountdownKinds() {
        h.engine().system<AnimationSystem>()->library().addController("trigger_states", kTriggerNamedStates);
    }
    // A canvas with the trigger animator and, hidden, the timer with its label; showing it arms it.
    GameObject& armTimer() {
        // The timer starts inactive, so the first step runs the canvas alone and nothing counts
        // until setActive(true); the step after that lets the arming trigger reach the animator.
        // Roots follow the JSON order, which makes the timer index 1.
        h.loadString(std::string(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Animator", "controller": "trigger_states"},
                                            {"type": "AnimatorCanvasControl"}]},
          {"name": "Timer", "active": false, "components": [{"type": ")") +
                         GetParam().component + R"("}],
           "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})");
        h.step();
        GameObject& timer = *h.engine().roots()[1];
        timer.setActive(true);
        h.step();
        return timer;
    }
    std::string canvasState() { return h.obj("Canvas").getComponent<Animator>()->currentStateName(); }
    Harness h;
};

TEST_P(BonusCountdownKinds, TheCountWaitsOnlyOnItsOwnKindsFiringFlag) {
    const Kind& k = GetParam();
    GameObject& timer = armTimer();
    EXPECT_EQ(k.timer.get(), 15);
    // One unit goes each second, 15 - 2 = 13; the extra 0.05 s keeps the check clear of the tick
    // itself.
    h.stepSeconds(2.05);
    EXPECT_EQ(k.timer.get(), 13);
    EXPECT_EQ(timer.child(0)->getComponent<Text>()->getText(), "13");
    k.ownFlag = false;
    h.stepSeconds(3.0);
    EXPECT_EQ(k.timer.get(), 13) << "counted while its own kind's firing was held";
    // The own flag is released as the other one is held, so going from 13 to 11 in two seconds
    // shows that the count resumes where it stopped, without catching up the three held seconds.
    k.ownFlag = true;
    k.otherFlag = false;
    h.stepSeconds(2.0);
    EXPECT_EQ(k.timer.get(), 11) << "held by the other kind's firing flag";
}

TEST_P(BonusCountdownKinds, ItsOwnCanvasTriggersAtArmingAndRunOutAndOnlyItsOwnCount) {
    const Kind& k = GetParam();
    // Set before arming, so a stray write to the other count at arming, on a tick or at run-out
    // would leave something other than 7.
    k.otherTimer = 7;
    GameObject& timer = armTimer();
    EXPECT_EQ(canvasState(), k.armedState);
    // Fifteen one-second ticks take 15 to 0, with 0.05 s over for the run-out to hide the timer
    // and fire its trigger.
    h.stepSeconds(15.05);
    EXPECT_EQ(k.timer.get(), 0);
    EXPECT_FALSE(timer.activeSelf());
    EXPECT_EQ(canvasState(), k.ranOutState);
    EXPECT_EQ(k.otherTimer.get(), 7);
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, BonusCountdownKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
