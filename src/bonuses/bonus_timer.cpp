#include "bonuses/bonus_timer.h"

#include <string>

#include "bonuses/bonus_stock.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
// The counter's routine ends while shots cost nothing and nothing else starts
// it again, so without this it would stay frozen for the rest of the level.
// Counting still off means that routine has ended; the pool turns counting
// back on in its next frame, before the relaunched routine looks.
void relaunchBallCounter() {
    if (poolBalls::BallsCountBool) return;
    Text* text = CanvasControl::GetTextBallsCount.get().get();
    if (TextBallsCount* counter = text ? text->gameObject().getComponent<TextBallsCount>() : nullptr)
        counter->RestartCorutStartText();
}

void stopTick() {
    if (AudioSource* tick = AudioControl::AudioTimer.get().get()) tick->stop();
}
}  // namespace

void TimerControl::onActivate() {
    GameObject* label = gameObject().child(0);
    timerText_ = label ? label->getComponent<Text>() : nullptr;
    timer = kBonusSeconds;
    // Running from the press that armed it: a second tap must not spend another unit.
    TimerActive = true;
    ButtonBonus_Count::blockAll();
    showSeconds();
    startRoutine(countDown());
    AnimatorCanvasControl::ElectricSetActive();
}

void TimerControl::showSeconds() {
    if (Text* t = timerText_.get()) t->setText(std::to_string(timer.get()));
}

// Counts real seconds, but only while the game runs: a held cannon or a pause stops it.
Routine TimerControl::countDown() {
    for (;;) {
        co_await WaitRealSeconds{1.0f};
        if (!SetactiveUpdateControl::UpdateEnableBool || time().timeScale == 0.0f) {
            stopTick();
            continue;
        }
        TimerActive = true;
        --timer;
        showSeconds();
        if (AudioSource* tick = AudioControl::AudioTimer.get().get()) tick->play();
        if (timer <= 0) {
            relaunchBallCounter();
            AnimatorCanvasControl::ElectricSetActiveParent();
            stopTick();
            TimerActive = false;
            gameObject().setActive(false);
            co_return;
        }
    }
}

CC_REGISTER_COMPONENT(TimerControl) {}

}  // namespace cc
