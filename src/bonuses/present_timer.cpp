/*
 * Counts down to a present across runs of the game and hands it out on a tap. onStart restores the
 * saved minutes, seconds and present state, then starts either countDown or readinessCheck. These
 * two routines start each other, one tick at a time, until the minutes fall below 0. Counting also
 * goes on outside the menu scene, where nothing is drawn. The two kinds differ in preference keys,
 * child order and captions, and each keeps its own class-wide count.
 */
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
bool prefersRussian() {
    // Without a device object the answer is false, so the English captions are used.
    DeviceInfo* d = currentDevice();
    return d && d->systemLanguage() == "Russian";
}

Text* textOfChild(GameObject& o, size_t index) {
    GameObject* c = o.child(index);
    return c ? c->getComponent<Text>() : nullptr;
}
}  // namespace

// The child numbers follow each kind's own layout: caption, seconds and minutes are 1, 2, 3 here
// but 3, 1, 2 for the photo kind. Separate keys keep the two countdowns from overwriting each
// other.
const PresentKind BonusTimer::kKind{
    .menuScene = BonusTimer::kMenuScene, .secondsKey = "seconds", .minutesKey = "minutes", .presentKey = "Present",
    .captionChild = 1, .secondsChild = 2, .minutesChild = 3, .readyCaption = "GET PRESENTS!",
    .stockLabelsFollow = &ButtonBonus_Count::UpdateText, .AbsenceOfThePlayerBool = &BonusTimer::AbsenceOfThePlayerBool,
    .seconds = &BonusTimer::seconds, .minutes = &BonusTimer::minutes};

const PresentKind BonusTimerPhotoLevel::kKind{
    .menuScene = BonusTimerPhotoLevel::kMenuScene, .secondsKey = "seconds_PhotoLevel",
    .minutesKey = "minutes_PhotoLevel", .presentKey = "Present_PhotoLevel", .captionChild = 3, .secondsChild = 1,
    .minutesChild = 2, .readyCaption = "GET PRESENT", .stockLabelsFollow = &ButtonBonus_Count_PhotoLevel::UpdateText,
    .AbsenceOfThePlayerBool = &BonusTimerPhotoLevel::AbsenceOfThePlayerBool, .seconds = &BonusTimerPhotoLevel::seconds,
    .minutes = &BonusTimerPhotoLevel::minutes};

void PresentTimer::onCreate() {
    *kind_.seconds = secondsInInspector;
    *kind_.minutes = minutesInInspector;
    TextBonus = prefersRussian() ? "ПОЛУЧИ ПОДАРОК!" : kind_.readyCaption;
    scene = engine().sceneName();
    engine().setTimeScale(1.0f);
}

void PresentTimer::onStart() {
    *kind_.AbsenceOfThePlayerBool = false;
    GetImage = gameObject().getComponent<Image>();
    GetAnimator = gameObject().getComponent<Animator>();
    // Elsewhere both text handles stay empty, so calls to showTime are guarded by the same test.
    if (inMenu()) {
        GetTextSeconds = textOfChild(gameObject(), kind_.secondsChild);
        GetTextMinutes = textOfChild(gameObject(), kind_.minutesChild);
    }
    // A saved value wins over the inspector's, which serves only as long as its key has never been
    // written.
    PrefsStore& store = prefs();
    *kind_.seconds = store.hasKey(kind_.secondsKey) ? store.getInt(kind_.secondsKey) : secondsInInspector;
    *kind_.minutes = store.hasKey(kind_.minutesKey) ? store.getInt(kind_.minutesKey) : minutesInInspector;
    if (inMenu()) {
        showTime();
        // Minutes below 0 mean the present is ready; 0 is still a running minute.
        if (*kind_.minutes < 0) showTimeTexts(false);
    }
    // A missing key or 1 means counting, and 0 means a present was found ready and not yet taken.
    // Other values start nothing.
    if (!store.hasKey(kind_.presentKey) || store.getInt(kind_.presentKey) == 1)
        startRoutine(countDown());
    else if (store.getInt(kind_.presentKey) == 0)
        startRoutine(readinessCheck());
}

void PresentTimer::showTime() {
    // Two digits, as a clock shows them: 59:05.
    if (Text* t = GetTextSeconds.get()) t->setText(fmt::format("{:02}", kind_.seconds->get()));
    if (Text* t = GetTextMinutes.get()) t->setText(std::to_string(kind_.minutes->get()));
}

void PresentTimer::showTimeTexts(bool on) {
    for (size_t i : {kind_.secondsChild, kind_.minutesChild})
        if (GameObject* c = gameObject().child(i)) c->setActive(on);
}

// Every tick is written, so the countdown goes on in the next run of the game.
Routine PresentTimer::countDown() {
    ClassWide<int>& seconds = *kind_.seconds;
    ClassWide<int>& minutes = *kind_.minutes;
    // One call makes one tick and then passes on to readinessCheck, which starts the next call
    // while minutes remain.
    co_await WaitSeconds{1.0f};
    seconds = seconds - 1;
    prefs().setInt(kind_.secondsKey, seconds);
    if (inMenu()) showTime();
    // With secondsInInspector at 59, the display reaches 00 after 59 ticks and stays there for the
    // extra second below, so a round takes 60 seconds. The seconds are refilled before that wait,
    // but the text changes only after it.
    if (seconds <= 0) {
        seconds = secondsInInspector;
        prefs().setInt(kind_.secondsKey, seconds);
        co_await WaitSeconds{1.0f};
        // From minutes 0 this gives -1, the value readinessCheck takes as ready. A start at 2
        // therefore runs three rounds: 2, 1 and 0.
        minutes = minutes - 1;
        prefs().setInt(kind_.minutesKey, minutes);
        if (inMenu()) showTime();
    }
    startRoutine(readinessCheck());
}

Routine PresentTimer::readinessCheck() {
    if (*kind_.minutes >= 0) {
        startRoutine(countDown());
        co_return;
    }
    if (inMenu()) {
        showTimeTexts(false);
        // The image takes taps only from here on, so the present cannot be tapped through it while
        // the count runs.
        if (Image* image = GetImage.get()) image->raycastTarget = true;
        if (Animator* a = GetAnimator.get()) a->setTrigger("ReadyPresent");
        co_await WaitSeconds{1.0f};
        if (Text* caption = textOfChild(gameObject(), kind_.captionChild)) caption->setText(TextBonus);
    }
    *kind_.stockLabelsFollow = true;
    // The stock labels' flag stays up for this one second in every scene, not just in the menu.
    co_await WaitSeconds{1.0f};
    *kind_.stockLabelsFollow = false;
    // Saved last; the next onStart then goes straight to readinessCheck, and the present shows as
    // ready again until it is taken.
    prefs().setInt(kind_.presentKey, 0);
}

// The tap pays, for both kinds: a present found ready must wait for it, or
// every menu load would pay the counters again until the present is taken.
void PresentTimer::GetPresent() {
    *kind_.AbsenceOfThePlayerBool = true;
    // With 1 saved, the next onStart counts again. No routine is started here, so the new
    // countdown begins only then.
    prefs().setInt(kind_.presentKey, 1);
    if (!inMenu()) return;
    *kind_.minutes = minutesInInspector;
    // Only the minutes need resetting, since countDown refilled the seconds when its last round
    // ended.
    prefs().setInt(kind_.minutesKey, minutesInInspector);
    if (Text* caption = textOfChild(gameObject(), kind_.captionChild))
        caption->setText(prefersRussian() ? "ПОДАРОК ПОЛУЧЕН!" : "GIFT RECEIVED!");
    // Taps are turned off again so that a second one cannot take the same present twice.
    if (Image* image = GetImage.get()) image->raycastTarget = false;
    if (GameObject* p = panel.get()) p->setActive(true);
}

}  // namespace cc

namespace {
template <class T>
void describePresent(cc::TypeBuilder<T>& t, const char* congratulationsField) {
    t.template field<int>("secondsInInspector", &T::secondsInInspector);
    t.template field<int>("minutesInInspector", &T::minutesInInspector);
    // The field name is a parameter because the two kinds register the same member under different
    // spellings, and each has to match its own data.
    t.template field<cc::Handle<cc::Text>>(congratulationsField, &T::GetBonusTextComgratulations);
    t.template field<cc::Handle<cc::GameObject>>("panel", &T::panel);
    t.op("GetPresent", &T::GetPresent);
}
}  // namespace
using cc::BonusTimer;
using cc::BonusTimerPhotoLevel;
CC_REGISTER_COMPONENT(BonusTimer) { describePresent(t, "GetBonusTextComgratulations"); }
CC_REGISTER_COMPONENT(BonusTimerPhotoLevel) { describePresent(t, "GetBonusTextCongratulations"); }
