#include "shooting/pool_balls.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "bonuses/bonus_timer.h"
#include "features/walking_cannon_spawn.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/boxes_count.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
constexpr const char* kBoughtBallsKey = "PrefsBallsCountPlusInt";
constexpr int kMaxBalls = 1000000;
}  // namespace

void poolBalls::showBoughtBalls(int value) {
    if (Text* t = CanvasControl::GetTextPrefsBallsCountPlus.get().get()) t->setText("+" + std::to_string(value));
}

void poolBalls::onCreate() {
    shotStart = false;
    startRoutine(colourRoutine());
    StartBalls = false;
    AddBalls = false;
}

void poolBalls::onStart() {
    if (!prefs().hasKey(kBoughtBallsKey)) prefs().setInt(kBoughtBallsKey, 0);
    showBoughtBalls(prefs().getInt(kBoughtBallsKey));
    GetPoolBalls = Handle<poolBalls>(this);
    tr = Handle<GameObject>(&gameObject());
    // The stream starts from when the level settled, not from the frame that noticed it.
    settledAt_ = stepClock() + kSettleSeconds;
    callLater(kSettleSeconds, [this] { beginFiring(settledAt_); });
    BallsCountBool = true;
    BallsFrequency = kNormalFrequency;
    if (GameObject* spawner = InstantiateCannonWallk::tr.get().get())
        GetInstantiateCannonWallk = Handle<InstantiateCannonWallk>(spawner->getComponent<InstantiateCannonWallk>());
    GameObject* chooser = Choosing_A_CannonControl::tr.get().get();
    const bool chooserShowing = chooser && chooser->child(0) && chooser->child(0)->activeSelf();
    if (!chooserShowing && ChooseCannonWalking::CannonWallkingChooseBool && GetInstantiateCannonWallk)
        GetInstantiateCannonWallk->InstantiateCannonWallkFunk();
}

void poolBalls::onActivate() { BallsCountBool = true; }

void poolBalls::StartShotBalls() { beginFiring(stepClock()); }

void poolBalls::beginFiring(double from) {
    BallsCount = BoxesCount::_BoxesCount * kBallsPerBox;
    BallsCountForText = BallsCount.get();
    firing_.start(from, BallsFrequency);
    StartBalls = true;
}

void poolBalls::RestartCorut() { firing_.start(stepClock(), BallsFrequency); }
void poolBalls::RestartChangeColorsCorutine() { startRoutine(colourRoutine()); }

// A cycle is the rate, read at each shot so a new rate takes effect at the next one, and the gap.
void poolBalls::raiseDueShot() {
    if (firing_.take(stepClock(), BallsFrequency + firingGap)) shotStart = true;
}

Routine poolBalls::colourRoutine() {
    for (;;) {
        arrayColors = engine().random().range(0, static_cast<int>(ball.size()));
        co_await WaitSeconds{colourWait};
    }
}

void poolBalls::poolBallsFixedUpdate() {
    BallsCount = std::clamp(BallsCount.get(), 0, kMaxBalls);
    raiseDueShot();
    if (!shotStart) return;
    GameObject* group = arrayColors >= 0 && static_cast<size_t>(arrayColors.get()) < ball.size()
                            ? ball[static_cast<size_t>(arrayColors.get())].get()
                            : nullptr;
    if (!group || group->childCount() == 0) {
        // A colour group without balls cannot fire; skip the shot rather than fail on every step.
        spdlog::warn("poolBalls: colour group {} has no balls to fire", arrayColors.get());
        shotStart = false;
        return;
    }
    if (GameObject* b = group->child(static_cast<size_t>(currentIndex))) {
        b->setActive(false);
        b->setActive(true);
        ++launched_;
    }
    ++currentIndex;
    if (BallsCountBool && BallsCount != 0) --BallsCount;
    if (static_cast<size_t>(currentIndex) >= group->childCount()) currentIndex = 0;
    shotStart = false;
    if (BoxesCount::_BoxesCount == 0) WinFunc();
    if (BallsCount <= 0 && BoxesCount::_BoxesCount != 0) GameOverFunc();
    if (AddBalls) {
        prefs().setInt(kBoughtBallsKey, BallsCount);
        showBoughtBalls(prefs().getInt(kBoughtBallsKey));
    }
}

void poolBalls::removeClearedColour(const Handle<GameObject>& boxParent, const char* groupName) {
    GameObject* parent = boxParent.get();
    if (!parent || parent->childCount() != 0) return;
    for (size_t i = 0; i < ball.size(); ++i) {
        GameObject* g = ball[i].get();
        if (!g || g->name() != groupName) continue;
        // The last colour always stays, so the stream never runs dry.
        if (ball.size() > 1) {
            ball.erase(ball.begin() + static_cast<long>(i));
            arrayColors = engine().random().range(0, static_cast<int>(ball.size()));
        }
        return;
    }
}

void poolBalls::poolBallsUpdate() {
    if (AddBalls) showBoughtBalls(BallsCount);
    removeClearedColour(redBoxes, "redSpheresParent");
    removeClearedColour(greenBoxes, "greenSpheresParent");
    removeClearedColour(yellowBoxes, "blueSpheresParent");
    if (TimerControl::timer == 0) {
        BallsFrequency = kNormalFrequency;
        BallsCountBool = true;
        ImagesControl::ActivateChildrenObj(0, false);
    }
}

void poolBalls::WinFunc() {
    if (AddBalls) prefs().setInt(kBoughtBallsKey, BallsCount);
    shotStart = false;
    SetactiveUpdateControl::UpdateEnableBool = false;
    SetactiveUpdateControl::ActivateUpdateControlFunc(false);
}

void poolBalls::GameOverFunc() {
    shotStart = false;
    if (GameObject* lose = ButtonsControl::LooseButtons.get().get()) lose->setActive(true);
    ImagesControl::ActivateChildrenObj(2, true);
    if (GameObject* sound = AudioControl::trEnableSounds.get().get()) sound->setActive(false);
    if (Text* t = TextBallsCount.get()) t->setText(std::to_string(BallsCount.get()));
    // The HUD's counter says the same as the lose window, not last second's count.
    if (GameObject* hud = CanvasControl::trTextBallsCount.get().get())
        if (auto* counter = hud->getComponentInChildren<cc::TextBallsCount>()) counter->showNow();
}

void poolBalls::AddBallsCount() {
    showBoughtBalls(prefs().getInt(kBoughtBallsKey));
    AddBalls = true;
    BallsCount = prefs().getInt(kBoughtBallsKey);
    shotStart = true;
    if (GameObject* lose = ButtonsControl::LooseButtons.get().get()) lose->setActive(false);
    ImagesControl::ActivateChildrenObj(2, false);
    if (GameObject* sound = AudioControl::trEnableSounds.get().get()) sound->setActive(true);
}

void poolBalls::BallsFrequencyFunc() {
    BallsCountBool = false;
    BallsFrequency = kFastFrequency;
}

}  // namespace cc

using cc::poolBalls;
CC_REGISTER_COMPONENT(poolBalls) {
    t.field("ball", &poolBalls::ball);
    t.field("currentIndex", &poolBalls::currentIndex);
    t.field("redBoxes", &poolBalls::redBoxes);
    t.field("greenBoxes", &poolBalls::greenBoxes);
    t.field("yellowBoxes", &poolBalls::yellowBoxes);
    t.field("TextBallsCount", &poolBalls::TextBallsCount);
    t.op("StartShotBalls", &poolBalls::StartShotBalls);
    t.op("RestartCorut", &poolBalls::RestartCorut);
    t.op("RestartChangeColorsCorutine", &poolBalls::RestartChangeColorsCorutine);
    t.op("AllStopCorut", &poolBalls::AllStopCorut);
    t.op("StopCorutColors", &poolBalls::StopCorutColors);
}
