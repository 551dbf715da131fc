#include "bonuses/present_timer.h"

#include <spdlog/fmt/fmt.h>

#include <string>

#include "bonuses/bonus_stock.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace cc {

namespace {
constexpr const char* kSecondsKey = "seconds";
constexpr const char* kMinutesKey = "minutes";
constexpr const char* kPresentKey = "Present";

bool prefersRussian() {
    DeviceInfo* d = currentDevice();
    return d && d->systemLanguage() == "Russian";
}

Text* textOfChild(GameObject& o, size_t index) {
    GameObject* c = o.child(index);
    return c ? c->getComponent<Text>() : nullptr;
}
}  // namespace

void BonusTimer::onCreate() {
    seconds = secondsInInspector;
    minutes = minutesInInspector;
    TextBonus = prefersRussian() ? "ПОЛУЧИ ПОДАРОК!" : "GET PRESENTS!";
    scene = engine().sceneName();
    engine().setTimeScale(1.0f);
}

void BonusTimer::onStart() {
    AbsenceOfThePlayerBool = false;
    GetImage = gameObject().getComponent<Image>();
    GetAnimator = gameObject().getComponent<Animator>();
    if (inMenu()) {
        GetTextSeconds = textOfChild(gameObject(), 2);
        GetTextMinutes = textOfChild(gameObject(), 3);
    }
    seconds = prefs().hasKey(kSecondsKey) ? prefs().getInt(kSecondsKey) : secondsInInspector;
    minutes = prefs().hasKey(kMinutesKey) ? prefs().getInt(kMinutesKey) : minutesInInspector;
    if (inMenu()) {
        showTime();
        if (minutes < 0) showTimeTexts(false);
    }
    if (!prefs().hasKey(kPresentKey) || prefs().getInt(kPresentKey) == 1)
        startRoutine(countDown());
    else if (prefs().getInt(kPresentKey) == 0)
        startRoutine(readinessCheck());
}

void BonusTimer::showTime() {
    // Two digits, as a clock shows them: 59:05.
    if (Text* t = GetTextSeconds.get()) t->setText(fmt::format("{:02}", seconds.get()));
    if (Text* t = GetTextMinutes.get()) t->setText(std::to_string(minutes.get()));
}

void BonusTimer::showTimeTexts(bool on) {
    for (size_t i : {size_t{2}, size_t{3}})
        if (GameObject* c = gameObject().child(i)) c->setActive(on);
}

// Every tick is written, so the countdown goes on in the next run of the game.
Routine BonusTimer::countDown() {
    co_await WaitSeconds{1.0f};
    seconds = seconds - 1;
    prefs().setInt(kSecondsKey, seconds);
    if (inMenu()) showTime();
    if (seconds <= 0) {
        seconds = secondsInInspector;
        prefs().setInt(kSecondsKey, seconds);
        co_await WaitSeconds{1.0f};
        minutes = minutes - 1;
        prefs().setInt(kMinutesKey, minutes);
        if (inMenu()) showTime();
    }
    startRoutine(readinessCheck());
}

Routine BonusTimer::readinessCheck() {
    if (minutes >= 0) {
        startRoutine(countDown());
        co_return;
    }
    if (inMenu()) {
        showTimeTexts(false);
        if (Image* image = GetImage.get()) image->raycastTarget = true;
        if (Animator* a = GetAnimator.get()) a->setTrigger("ReadyPresent");
        co_await WaitSeconds{1.0f};
        if (Text* caption = textOfChild(gameObject(), 1)) caption->setText(TextBonus);
    }
    ButtonBonus_Count::UpdateText = true;
    co_await WaitSeconds{1.0f};
    ButtonBonus_Count::UpdateText = false;
    prefs().setInt(kPresentKey, 0);
}

void BonusTimer::GetPresent() {
    AbsenceOfThePlayerBool = true;
    prefs().setInt(kPresentKey, 1);
    if (!inMenu()) return;
    minutes = minutesInInspector;
    prefs().setInt(kMinutesKey, minutes);
    if (Text* caption = textOfChild(gameObject(), 1))
        caption->setText(prefersRussian() ? "ПОДАРОК ПОЛУЧЕН!" : "GIFT RECEIVED!");
    if (Image* image = GetImage.get()) image->raycastTarget = false;
    if (GameObject* p = panel.get()) p->setActive(true);
}

}  // namespace cc

using cc::BonusTimer;
CC_REGISTER_COMPONENT(BonusTimer) {
    t.field("secondsInInspector", &BonusTimer::secondsInInspector);
    t.field("minutesInInspector", &BonusTimer::minutesInInspector);
    t.field("GetBonusTextComgratulations", &BonusTimer::GetBonusTextComgratulations);
    t.field("panel", &BonusTimer::panel);
    t.op("GetPresent", &BonusTimer::GetPresent);
}
