#include "shooting/ball_pool.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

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
constexpr int kMaxBalls = 1000000;

void setActive(const ClassWide<Handle<GameObject>>& handle, bool on) {
    if (GameObject* o = handle.get().get()) o->setActive(on);
}

// The bonus timer image and the bonus buttons go when the level ends.
void hidePlay() {
    ImagesControl::ActivateChildrenObj(0, false);
    setActive(ButtonsControl::BonusButtons, false);
}
}  // namespace

void BallPool::showReserve(int value) {
    if (Text* t = CanvasControl::GetTextPrefsBallsCountPlus.get().get()) t->setText("+" + std::to_string(value));
}

void BallPool::onCreate() {
    *kind_.shotStart = false;
    *kind_.StartBalls = false;
    *kind_.AddBalls = false;
    if (kind_.Loose) *kind_.Loose = false;
}

void BallPool::onStart() {
    if (!prefs().hasKey(kReserveKey)) prefs().setInt(kReserveKey, 0);
    showReserve(prefs().getInt(kReserveKey));
    *kind_.tr = Handle<GameObject>(&gameObject());
    // The stream starts from when the level settled, not from the frame that noticed it.
    settledAt_ = stepClock() + kSettleSeconds;
    callLater(kSettleSeconds, [this] { beginFiring(settledAt_); });
    *kind_.BallsCountBool = true;
    *kind_.BallsFrequency = kNormalFrequency;
    if (GameObject* spawner = InstantiateCannonWallk::tr.get().get())
        GetInstantiateCannonWallk = Handle<InstantiateCannonWallk>(spawner->getComponent<InstantiateCannonWallk>());
    GameObject* chooser = Choosing_A_CannonControl::tr.get().get();
    const bool chooserShowing = chooser && chooser->child(0) && chooser->child(0)->activeSelf();
    if (!chooserShowing && ChooseCannonWalking::CannonWallkingChooseBool && GetInstantiateCannonWallk)
        GetInstantiateCannonWallk->InstantiateCannonWallkFunk();
}

void BallPool::StartShotBalls() { beginFiring(stepClock()); }

void BallPool::beginFiring(double from) {
    *kind_.BallsCount = BoxesCount::_BoxesCount * kind_.ballsPerBox;
    *kind_.BallsCountForText = kind_.BallsCount->get();
    firing_.start(from, *kind_.BallsFrequency);
    *kind_.StartBalls = true;
}

void BallPool::RestartCorut() { firing_.start(stepClock(), *kind_.BallsFrequency); }

// A cycle is the rate, read at each shot so a new rate takes effect at the next one, and the gap.
void BallPool::raiseDueShot() {
    // One frame is the frame's scaled length (inside a physics step, delta is the step's).
    const float gap = kind_.oneFrameGap ? time().unscaledDelta * time().timeScale : firingGap;
    if (firing_.take(stepClock(), *kind_.BallsFrequency + gap)) *kind_.shotStart = true;
}

void BallPool::drivenStep(GameObject* group, int& index, const char* groupName) {
    ClassWide<int>& balls = *kind_.BallsCount;
    if (!kind_.clampAfterFlag) balls = std::clamp(balls.get(), 0, kMaxBalls);
    raiseDueShot();
    if (!*kind_.shotStart) return;
    if (kind_.clampAfterFlag) balls = std::clamp(balls.get(), 0, kMaxBalls);
    if (!group || group->childCount() == 0) {
        // A group without balls cannot fire; skip the shot rather than fail on every step.
        spdlog::warn("{}: ball group {} has no balls to fire", groupName, group ? group->name() : "(none)");
        *kind_.shotStart = false;
        return;
    }
    if (GameObject* b = group->child(static_cast<size_t>(index))) {
        b->setActive(false);
        b->setActive(true);
        ++launched_;
    }
    ++index;
    if (*kind_.BallsCountBool && balls != 0) balls = balls - 1;
    if (static_cast<size_t>(index) >= group->childCount()) index = 0;
    *kind_.shotStart = false;
    if (BoxesCount::_BoxesCount == 0 && !(kind_.Loose && *kind_.Loose)) winStep();
    if (balls <= 0 && BoxesCount::_BoxesCount != 0) gameOverStep();
    if (*kind_.AddBalls) {
        prefs().setInt(kReserveKey, balls);
        showReserve(prefs().getInt(kReserveKey));
    }
}

void BallPool::winStep() {
    if (kind_.winStoresReserve && *kind_.AddBalls) prefs().setInt(kReserveKey, *kind_.BallsCount);
    *kind_.shotStart = false;
    if (kind_.endHidesPlay) {
        hidePlay();
        setActive(AudioControl::trEnableSounds, false);
    }
    if (kind_.winClears) *kind_.winClears = false;
    switchUpdateControl(*kind_.updateControl, false);
}

void BallPool::gameOverStep() {
    if (kind_.Loose) *kind_.Loose = true;
    *kind_.shotStart = false;
    if (kind_.lossStopsFiring) firing_.stop();
    if (kind_.endHidesPlay) hidePlay();
    setActive(ButtonsControl::LooseButtons, true);
    ImagesControl::ActivateChildrenObj(kind_.lostImage, true);
    setActive(AudioControl::trEnableSounds, false);
    if (Text* t = TextBallsCount.get()) t->setText(std::to_string(kind_.BallsCount->get()));
    if (kind_.lossShown) kind_.lossShown();
}

void BallPool::resumeWithReserve(const BallPoolKind& kind) {
    for (int image : kind.resumeHides)
        if (image >= 0) ImagesControl::ActivateChildrenObj(image, false);
    showReserve(prefs().getInt(kReserveKey));
    *kind.AddBalls = true;
    *kind.BallsCount = prefs().getInt(kReserveKey);
    *kind.shotStart = true;
    // Resumed, the level is no longer lost: clearing it now is a win like any other.
    if (kind.Loose) *kind.Loose = false;
    if (kind.lossStopsFiring)
        if (BallPool* pool = kind.pool()) pool->RestartCorut();
    setActive(ButtonsControl::LooseButtons, false);
    setActive(AudioControl::trEnableSounds, true);
}

void BallPool::fastFire(const BallPoolKind& kind) {
    *kind.BallsCountBool = false;
    *kind.BallsFrequency = kFastFrequency;
}

void BallPool::normalRate(const BallPoolKind& kind) {
    *kind.BallsFrequency = kNormalFrequency;
    *kind.BallsCountBool = true;
}

}  // namespace cc
