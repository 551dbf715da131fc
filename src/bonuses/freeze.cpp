/*
 * Stops the level's moving objects for as long as the bonus timer runs. Enabling the behaviour
 * starts a short routine that either refuses the press or spends a unit of stock, shows the timer
 * and raises the shared StopAnim flag. The frame update then waits for the timer to reach zero,
 * lowers the flag and disables the behaviour, ready for the next press.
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

// Called on both start and activation, so the handles are filled whichever comes first; a stock
// handle that is still good is kept.
void ButtonStopMovingObjects::takeBehaviours() {
    ButtonStopMovingObjectsScript = this;
    if (!ButtonBonus_CountScript) ButtonBonus_CountScript = gameObject().getComponent<ButtonBonus_Count>();
}

void ButtonStopMovingObjects::onStart() { takeBehaviours(); }

void ButtonStopMovingObjects::onActivate() {
    takeBehaviours();
    startRoutine(IfMoveObjectsInScene());
}

Routine ButtonStopMovingObjects::IfMoveObjectsInScene() {
    co_await WaitSeconds{WaitFor_01};
    const int moving = AnimatorBoxesControl::clampedCount();
    const bool timerRunning = TimerControl::TimerActive;
    // Nothing moves and no bonus runs: the player is told why, and no stock is spent. With 3
    // objects moving while a timer runs, the next test ends the press without a message.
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
    // Stock is spent only after both refusals are ruled out.
    if (ButtonBonus_Count* stock = ButtonBonus_CountScript.get()) stock->CountButton();
    StopAnimActiveProcess = true;
    TextUIcontrol::showMotionFrozen();
    // Showing the timer sets it back to 15, with no wait before StopAnim rises; otherwise onFrame
    // could meet the 0 left by an earlier bonus and end the freeze at once.
    ImagesControl::ActivateChildrenObj(kBonusTimerImage, true);
    AnimatorBoxesControl::StopAnim = true;
    spdlog::info("Bonus: {} moving objects frozen", moving);
}

void ButtonStopMovingObjects::onFrame() {
    // StopAnim is tested first because the timer may still read 0 from an earlier bonus while the
    // routine is waiting to check the press.
    if (!AnimatorBoxesControl::StopAnim || TimerControl::timer != 0) return;
    // The moving objects pick this up at their next poll.
    AnimatorBoxesControl::StopAnim = false;
    StopAnimActiveProcess = false;
    setEnabled(false);
}

}  // namespace cc

using cc::ButtonStopMovingObjects;
CC_REGISTER_COMPONENT(ButtonStopMovingObjects) {
    t.field("WaitFor_01", &ButtonStopMovingObjects::WaitFor_01);
    t.op("Enable", &ButtonStopMovingObjects::Enable);
}
