/*
 * Holds the level's moving objects still while a bonus timer runs. The press enables the
 * behaviour, whose routine waits briefly, checks that something moves and that no timed bonus is
 * running, and then spends a unit, arms the timer and raises the shared StopAnim flag. onFrame
 * lowers the flag when the timer reads 0. Each way out disables the behaviour so that it can be
 * enabled again.
 */
#include "bonuses/freeze.h"

#include <spdlog/spdlog.h>

#include "bonuses/animator_boxes.h"
#include "bonuses/bonus_stock.h"
#include "bonuses/bonus_timer.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "presentation/announcements.h"
#include "presentation/hud.h"

namespace cc {

namespace {
constexpr int kBonusTimerImage = 0;
}  // namespace

// Timer and process flag belong to one level kind, whereas StopAnim is shared by both.
const FreezeKind ButtonStopMovingObjects::kKind{.timer = &TimerControl::timer,
                                                .timerActive = &TimerControl::TimerActive,
                                                .StopAnimActiveProcess = &ButtonStopMovingObjects::StopAnimActiveProcess};
const FreezeKind ButtonStopMovingObjects_PhotoLevel::kKind{
    .timer = &TimerControl_PhotoLevel::timer,
    .timerActive = &TimerControl_PhotoLevel::TimerActive,
    .StopAnimActiveProcess = &ButtonStopMovingObjects_PhotoLevel::StopAnimActiveProcess};

void Freeze::takeBehaviours() {
    // Called from onStart and onActivate, so the stock button is found whichever runs first, and a
    // handle already filled is kept.
    if (!ButtonBonus_CountScript) ButtonBonus_CountScript = gameObject().getComponent<BonusStockButton>();
}

void Freeze::onStart() { takeBehaviours(); }

void ButtonStopMovingObjects::onStart() {
    ButtonStopMovingObjectsScript = this;
    Freeze::onStart();
}

void Freeze::onActivate() {
    takeBehaviours();
    startRoutine(IfMoveObjectsInScene());
}

Routine Freeze::IfMoveObjectsInScene() {
    co_await WaitSeconds{WaitFor_01};
    const int moving = AnimatorBoxesControl::clampedCount();
    const bool timerRunning = *kind_.timerActive;
    // Only an idle timer with nothing moving gets the message. With 0 moving and a timer running,
    // or 3 moving and a timer running, the next test ends the press silently.
    if (moving == 0 && !timerRunning) {
        TextUIcontrol::showNothingMoves();
        AnimatorBoxesControl::StopAnim = false;
        setEnabled(false);
        co_return;
    }
    if (moving <= 0 || timerRunning) {
        // Left enabled, the next press could not enable it again and the button would be dead.
        setEnabled(false);
        co_return;
    }
    // The unit is spent here and not at the press, so a refused freeze costs nothing.
    if (BonusStockButton* stock = ButtonBonus_CountScript.get()) stock->CountButton();
    *kind_.StopAnimActiveProcess = true;
    TextUIcontrol::showMotionFrozen();
    // The timer has to be armed by the time StopAnim is set, or onFrame would take a 0 left by an
    // earlier bonus for the end.
    ImagesControl::ActivateChildrenObj(kBonusTimerImage, true);
    AnimatorBoxesControl::StopAnim = true;
    spdlog::info("Bonus: {} moving objects frozen", moving);
}

void Freeze::onFrame() {
    // During the opening wait StopAnim is normally still false, which keeps an old 0 in the timer
    // from disabling the behaviour before the check has run.
    if (!AnimatorBoxesControl::StopAnim || *kind_.timer != 0) return;
    // The moving objects pick this up at their next poll.
    AnimatorBoxesControl::StopAnim = false;
    *kind_.StopAnimActiveProcess = false;
    setEnabled(false);
}

}  // namespace cc

using namespace cc;
namespace {
template <class T>
void describeFreeze(TypeBuilder<T>& t) {
    t.template field<float>("WaitFor_01", &T::WaitFor_01);
    t.op("Enable", &T::Enable);
}
}  // namespace
CC_REGISTER_COMPONENT(ButtonStopMovingObjects) { describeFreeze(t); }
CC_REGISTER_COMPONENT(ButtonStopMovingObjects_PhotoLevel) { describeFreeze(t); }
