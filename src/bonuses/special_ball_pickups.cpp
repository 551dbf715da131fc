/*
 * Shows bonus pickups by random draw and turns a ball's hit on one into its effect. The draw
 * activates a pickup object, and an ActivateBonusBalls on it then starts its own time limit and
 * waits for a contact. A hit either throws the one-colour ball through the level's launcher or
 * asks for the special-ball stream. OneShot is the state shared between the contact, the hit
 * routine and the time limit.
 */
#include "bonuses/special_ball_pickups.h"

#include <spdlog/spdlog.h>

#include "bonuses/bomb_bonus.h"
#include "bonuses/special_balls.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "presentation/audio_control.h"

namespace cc {

namespace {
constexpr int kOneColourDraw = 5;
constexpr int kAllBoxesDraw = 8;
constexpr int kFastFireDraw = 3;
}  // namespace

// ---------------------------------------------------------------- pickup

// Template 1 of the level's launcher, whatever index its bomb button fires.
void ActivateBonusBalls::throwOneColourBall() {
    // The shared index is set even when the level has no launcher, and it is not put back here
    // after the throw.
    ShotBonus::PrefabIndex = ShotBonus::kOneColourBall;
    if (ShotBonus* launcher = ShotBonus::level())
        launcher->InstBonusBomb(ShotBonus::kOneColourBall);
    else
        spdlog::warn("Bonus: this level has no launcher for the one-colour ball");
}

void ActivateBonusBalls::onActivate() { startRoutine(goUnhit()); }

// A pickup nobody hits goes after 10 s; the routine ends with it if it is hit first.
Routine ActivateBonusBalls::goUnhit() {
    co_await WaitSeconds{waitFor_10_Sec};
    // OneShot is tested because a hit may still be playing: a pickup hit at 9.5 s shows its effect
    // until 10.5 s, so the limit at 10 s must leave it alone.
    if (OneShot) gameObject().setActive(false);
}

void ActivateBonusBalls::onContact(const Contact& contact) {
    if (!OneShot || !contact.object || !contact.object->compareTag("ball")) return;
    AudioControl::AudioAudioEventFunc();
    spdlog::info("Bonus: a ball hit the \"{}\" pickup \"{}\"", gameObject().tag(), gameObject().name());
    // Only the first ball counts, whichever kind the pickup is.
    startRoutine(hit());
    // The pickup's own tag picks the effect. A pickup with neither tag still plays its hit and
    // disappears, but gives nothing.
    if (gameObject().compareTag("DestructOneColor")) throwOneColourBall();
    if (gameObject().compareTag("DestructAllBoxesBalls")) DestructAllBallsButton::startStream(arrayIndexSpecBalls);
}

// Closes OneShot before the wait, so balls that arrive during the second of the effect are
// ignored.
Routine ActivateBonusBalls::hit() {
    OneShot = false;
    if (GameObject* effect = gameObject().child(1)) effect->setActive(true);
    co_await WaitSeconds{waitFor_1_Sec};
    gameObject().setActive(false);
}

// ---------------------------------------------------------------- random draw

void RandomPickupDraw::onStart() { startRoutine(RandomCorutine()); }

// Adds a new drawing loop and does not stop one that is already running.
void RandomPickupDraw::RestartCorut() { startRoutine(RandomCorutine()); }

// The first draw comes at once, the next ones WaitTimer apart. Three of the ten numbers end the
// drawing in a standard level and one of ten in a photo level.
Routine RandomPickupDraw::RandomCorutine() {
    for (;;) {
        RandomEnableStartBall = engine().random().range(0, 10);
        bool ends = false;
        GameObject* pickup = pickupFor(RandomEnableStartBall, ends);
        if (pickup) {
            spdlog::info("Bonus: the draw shows the pickup \"{}\"", pickup->name());
            pickup->setActive(true);
        }
        // Tested apart from the pickup: a winning number whose pickup handle is empty ends the
        // drawing with nothing shown.
        if (ends) {
            // One pickup a level: the drawing stops here.
            stopAllRoutines();
            co_return;
        }
        co_await WaitSeconds{WaitTimer};
    }
}

GameObject* ControlBonusBallsStart::pickupFor(int r, bool& ends) {
    // A number added to the draw must be listed here as well as below, or the drawing would go on
    // after its pickup is shown.
    ends = r == kOneColourDraw || r == kAllBoxesDraw || r == kFastFireDraw;
    if (r == kOneColourDraw) return SpecialBallDestructAllBoxesWithColor.get();
    if (r == kAllBoxesDraw) return SpecialBallDestructAllBoxes.get();
    if (r == kFastFireDraw) return StartSpecialBallFrequency.get();
    return nullptr;
}

GameObject* ControlBonusBallsStartPhotoLevel::pickupFor(int r, bool& ends) {
    // Draws 5 and 8, which show pickups in standard levels, do nothing here.
    ends = r == kFastFireDraw;
    return r == kFastFireDraw ? gameObject().child(0) : nullptr;
}

}  // namespace cc

using namespace cc;
CC_REGISTER_COMPONENT(ActivateBonusBalls) {
    t.field("arrayIndexSpecBalls", &ActivateBonusBalls::arrayIndexSpecBalls);
    t.field("animActivateBonusBalls", &ActivateBonusBalls::animActivateBonusBalls);
    t.field("OneShot", &ActivateBonusBalls::OneShot);
}
namespace {
// Holds what both draws register, so the photo draw needs no more than this.
template <class T>
void describeDraw(TypeBuilder<T>& t) {
    t.template field<float>("WaitTimer", &T::WaitTimer);
    t.op("RestartCorut", &T::RestartCorut);
}
}  // namespace
CC_REGISTER_COMPONENT(ControlBonusBallsStart) {
    describeDraw(t);
    t.field("SpecialBallDestructAllBoxesWithColor", &ControlBonusBallsStart::SpecialBallDestructAllBoxesWithColor);
    t.field("SpecialBallDestructAllBoxes", &ControlBonusBallsStart::SpecialBallDestructAllBoxes);
    t.field("StartSpecialBallFrequency", &ControlBonusBallsStart::StartSpecialBallFrequency);
}
CC_REGISTER_COMPONENT(ControlBonusBallsStartPhotoLevel) { describeDraw(t); }
