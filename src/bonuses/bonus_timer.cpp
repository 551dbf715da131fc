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
#include "photo/photo_update_control.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
// The counter's refresh stops while shots cost nothing and nothing else starts
// it again, so without this it would stay frozen for the rest of the level. The
// pool turns counting back on in its next frame, before the refresh looks.
void relaunchBallCounter() {
    Text* text = CanvasControl::GetTextBallsCount.get().get();
    if (BallCounterText* counter = text ? text->gameObject().getComponent<BallCounterText>() : nullptr)
        counter->resumeIfStopped();
}

void stopTick() {
    if (AudioSource* tick = AudioControl::AudioTimer.get().get()) tick->stop();
}


void ranOutStandard() {
    relaunchBallCounter();
    AnimatorCanvasControl::ElectricSetActiveParent();
}

void ranOutPhoto() {
    relaunchBallCounter();
    AnimatorCanvasControl::ElectricSetActiveParent_PhotoLevel();
}
}  // namespace

const BonusCountdownKind TimerControl::kKind{&TimerControl::timer, &TimerControl::TimerActive,
                                             &SetactiveUpdateControl::UpdateEnableBool,
                                             &AnimatorCanvasControl::ElectricSetActive, false, &ranOutStandard};

const BonusCountdownKind TimerControl_PhotoLevel::kKind{
    &TimerControl_PhotoLevel::timer, &TimerControl_PhotoLevel::TimerActive,
    &SetActiveUpdateControl_PhotoLevel::UpdateEnableBool, &AnimatorCanvasControl::ElectricSetActive_PhotoLevel, true,
    &ranOutPhoto};

void BonusCountdown::onActivate() {
    if (kind_.triggerBeforeArming) kind_.armedTrigger();
    GameObject* label = gameObject().child(0);
    timerText_ = label ? label->getComponent<Text>() : nullptr;
    *kind_.timer = kBonusSeconds;
    // Running from the press that armed it: a second tap must not spend another unit.
    *kind_.timerActive = true;
    ButtonBonus_Count::blockAll();
    showSeconds();
    startRoutine(countDown());
    if (!kind_.triggerBeforeArming) kind_.armedTrigger();
}

void BonusCountdown::showSeconds() {
    if (Text* t = timerText_.get()) t->setText(std::to_string(kind_.timer->get()));
}

// Counts real seconds, but only while the game runs: a held cannon or a pause stops it.
Routine BonusCountdown::countDown() {
    ClassWide<int>& timer = *kind_.timer;
    for (;;) {
        co_await WaitRealSeconds{1.0f};
        if (!kind_.firingFlag->get() || time().timeScale == 0.0f) {
            stopTick();
            continue;
        }
        *kind_.timerActive = true;
        timer = timer - 1;
        showSeconds();
        if (AudioSource* tick = AudioControl::AudioTimer.get().get()) tick->play();
        if (timer <= 0) {
            kind_.ranOut();
            stopTick();
            *kind_.timerActive = false;
            gameObject().setActive(false);
            co_return;
        }
    }
}

CC_REGISTER_COMPONENT(TimerControl) {}
CC_REGISTER_COMPONENT(TimerControl_PhotoLevel) {}

}  // namespace cc
