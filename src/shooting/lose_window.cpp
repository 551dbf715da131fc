#include "shooting/lose_window.h"

#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "presentation/announcements.h"
#include "presentation/canvas_control.h"
#include "shooting/level_kind.h"
#include "shooting/resume_with_balls.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
constexpr const char* kBoughtBallsKey = "PrefsBallsCountPlusInt";

void showInGameButtons(bool on) {
    if (GameObject* b = ButtonsControl::ButtonsIngame.get().get()) b->setActive(on);
}

const UpdateControlKind& runningUpdateControl() {
    return photoLevelRunning() ? SetActiveUpdateControl_PhotoLevel::kKind : SetactiveUpdateControl::kKind;
}

UpdateControlHolder* runningHolder() {
    if (photoLevelRunning()) return SetActiveUpdateControl_PhotoLevel::GetSetActiveUpdateControl_PhotoLevel.get().get();
    return SetactiveUpdateControl::GetSetactiveUpdateControl.get().get();
}
}  // namespace

void IfLosing::onActivate() {
    // "Firing again!" of the last resume must not stand over "Out of balls".
    TextUIcontrol::hideAll();
    startRoutine(loseRoutine());
}

Routine IfLosing::loseRoutine() {
    co_await WaitRealSeconds{GetWaitForSeconds_0_5f};
    engine().setTimeScale(0.0f);
    showInGameButtons(false);
    CanvasControl::ApplicationPause = false;
    co_await WaitRealSeconds{GetWaitForSeconds_0_5f};
    switchUpdateControl(runningUpdateControl(), false);

    const bool offer = prefs().getInt(kBoughtBallsKey) > kResumeThreshold;
    if (offer) AnimatorCanvasControl::PlusBallsAnimIlLoose();
    // A resume window left open by an earlier resume must not offer balls
    // the stock no longer holds.
    if (GameObject* resume = PlusBallsControl::ResumeWindow.get().get()) resume->setActive(offer);
}

void IfLosing::onDeactivate() {
    engine().setTimeScale(1.0f);
    showInGameButtons(true);
    CanvasControl::ApplicationPause = true;
    UpdateControlHolder* control = runningHolder();
    // An inactive holder means the level is unloading: nothing to resume.
    if (control && runningUpdateControl().tr->get() && control->isActiveAndEnabled())
        control->ActivateUpdateControlFuncTimeWait();
}

}  // namespace cc

using cc::IfLosing;
CC_REGISTER_COMPONENT(IfLosing) { t.field("GetWaitForSeconds_0_5f", &IfLosing::GetWaitForSeconds_0_5f); }
