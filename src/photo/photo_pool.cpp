/*
 * Plugs the photo levels into the firing cycle of BallPool by handing it a table of pointers to
 * this pool's class-wide state, which the shared code then works on. The pool publishes a handle
 * to itself on creation, and photoPool gives the table the way back to the living object. A
 * separate component keeps its own handle to the pool, mirrors whether it still exists and
 * refreshes the colour of the HUD's ball count on a timer.
 */
#include "photo/photo_pool.h"

#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"

namespace cc {

namespace {
BallPool* photoPool() { return PoolBallsPhotoLevel::GetPoolBallsPhotoLevel.get().get(); }
}  // namespace

// The entries are matched by position, so their order must follow the members of BallPoolKind.
const BallPoolKind PoolBallsPhotoLevel::kKind{
    &PoolBallsPhotoLevel::BallsCountPhotoLevel, &PoolBallsPhotoLevel::BallsCountForTextPhotoLevel,
    &PoolBallsPhotoLevel::shotStartBool, &PoolBallsPhotoLevel::StartBallsPhotoLevel, &PoolBallsPhotoLevel::AddBalls,
    &PoolBallsPhotoLevel::BallsCountBool, &PoolBallsPhotoLevel::BallsFrequency, &PoolBallsPhotoLevel::tr,
    &PoolBallsPhotoLevel::Loose, &SetActiveUpdateControl_PhotoLevel::kKind, &photoPool, kBallsPerBox,
    /*oneFrameGap=*/true, /*clampAfterFlag=*/true, /*winStoresReserve=*/false, /*winClears=*/nullptr,
    /*endHidesPlay=*/true, /*lostImage=*/3, /*resumeHides=*/{3, 2}, /*lossStopsFiring=*/true,
    /*lossShown=*/nullptr};

void PoolBallsPhotoLevel::onCreate() {
    // Published before the base runs, so photoPool already finds this object if the base looks it
    // up.
    GetPoolBallsPhotoLevel = Handle<PoolBallsPhotoLevel>(this);
    BallPool::onCreate();
}

void PoolBallsPhotoLevel::onStart() {
    vector = glm::vec3(0.0f);
    BallPool::onStart();
    CountPlusBalls = prefs().getInt(kReserveKey);
}

void ControlEnableScripts_PhotoLevel::onCreate() {
    startRoutine(UpdateCorutine());
    poolBallsEnable = true;
    PoolBallsPhotoLevelScript = gameObject().getComponent<PoolBallsPhotoLevel>();
}

void ControlEnableScripts_PhotoLevel::onFrame() { poolBallsEnable = static_cast<bool>(PoolBallsPhotoLevelScript.get()); }

Routine ControlEnableScripts_PhotoLevel::UpdateCorutine() {
    for (;;) {
        // Waits before the first refresh too, and reads the delay again each round, so a changed
        // value takes effect on the next wait.
        co_await WaitSeconds{WaitTimer_1_sec};
        AnimatorCanvasControl::ColorTextCountBalls_PhotoLevel();
    }
}

}  // namespace cc

using cc::ControlEnableScripts_PhotoLevel;
using cc::PoolBallsPhotoLevel;
CC_REGISTER_COMPONENT(PoolBallsPhotoLevel) {
    using P = PoolBallsPhotoLevel;
    t.field("currIndex", &P::currIndex);
    t.field("BallsPooling", &P::BallsPooling);
    t.field("SpherePointPos", &P::SpherePointPos);
    t.field("force", &P::force);
    t.field<cc::Handle<cc::Text>>("TextBallsCount", &P::TextBallsCount);
    t.op("StartShotBalls", &P::StartShotBalls);
    t.op("RestartCorut", &P::RestartCorut);
}
CC_REGISTER_COMPONENT(ControlEnableScripts_PhotoLevel) {
    t.field("WaitTimer_1_sec", &ControlEnableScripts_PhotoLevel::WaitTimer_1_sec);
}
