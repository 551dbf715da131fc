/*
 * Switches the object that drives play on and off, chooses the level's floor and passes engine
 * steps on to the ball pools. A holder publishes itself at start through its kind's pointers, and
 * switchUpdateControl later finds child 0 through that same handle, so a switch made before the
 * holder has started does not reach it.
 */
#include "shooting/update_control.h"

#include <spdlog/spdlog.h>

#include "bonuses/special_balls.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/toggle.h"
#include "presentation/announcements.h"
#include "presentation/canvas_control.h"
#include "shooting/pool_balls.h"

namespace cc {

namespace {
bool isTrainingScene(const std::string& scene) { return scene == "TrainingScene" || scene == "TrainingScene2"; }
}  // namespace

const UpdateControlKind SetactiveUpdateControl::kKind{&SetactiveUpdateControl::UpdateEnableBool,
                                                     &SetactiveUpdateControl::tr, SetactiveUpdateControl::kMirrorMemoryMb,
                                                     false};

bool mirrorFloorChosen(int mirrorMemoryMb) {
    const char* key = "MirrorReflections_Bool";
    // A stored choice wins outside the training scenes, and only the value 1 means on. Otherwise
    // memory decides: with a limit of 4800, a device reporting 4800 gets the plain floor and 4801
    // the mirror.
    if (prefs().hasKey(key) && !isTrainingScene(Engine::current().sceneName())) return prefs().getInt(key) == 1;
    return device().systemMemoryMb() > mirrorMemoryMb;
}

void switchUpdateControl(const UpdateControlKind& kind, bool on) {
    if (kind.logsSwitch) spdlog::debug("{} UpdateEnableBool", on);
    // A level of the other kind has no such holder; the call then has nothing to switch.
    if (GameObject* holder = kind.tr->get().get())
        if (GameObject* control = holder->child(0)) control->setActive(on);
}

void UpdateControlHolder::onStart() {
    *kind_.tr = Handle<GameObject>(&gameObject());
    *kind_.UpdateEnableBool = true;
    const bool mirror = mirrorFloorChosen(kind_.mirrorMemoryMb);
    if (GameObject* floors = gameObject().child(1)) {
        // The two floors get opposite states, so they are not both shown.
        if (GameObject* m = floors->child(0)) m->setActive(mirror);
        if (GameObject* plain = floors->child(1)) plain->setActive(!mirror);
    }
    // The toggle follows the result even when it came from the memory test and not from a stored
    // choice.
    if (Toggle* t = CanvasControl::GetToggleMirrorReflection.get().get()) t->setIsOn(mirror);
}

// The wait is started on the holder, not on child 0, which is the object to be switched on.
void UpdateControlHolder::ActivateUpdateControlFuncTimeWait() { startRoutine(resumeAfterWait()); }

Routine UpdateControlHolder::resumeAfterWait() {
    co_await WaitSeconds{WaitTimer_1_5sec};
    switchUpdateControl(kind_, true);
}

void SetactiveUpdateControl::onStart() {
    GetSetactiveUpdateControl = Handle<SetactiveUpdateControl>(this);
    UpdateControlHolder::onStart();
}

void UpdateControl1::onStart() {
    tr = Handle<GameObject>(&gameObject());
    WallkingCannonUpdateChild = Handle<GameObject>(gameObject().child(0));
    GameObject* c = WallkingCannonUpdateChild.get();
    // Without a child 0 the handle is set from null, and no component lookup is tried.
    GetWalkingCannonUpdates = Handle<WalkingCannonUpdates>(c ? c->getComponent<WalkingCannonUpdates>() : nullptr);
}

void UpdateControl1::onPhysicsStep() {
    // These are direct calls, so the enabled flag must be tested here; otherwise a disabled pool
    // would go on stepping.
    if (poolBalls* pool = poolBalls::GetPoolBalls.get().get(); pool && pool->enabled()) pool->poolBallsFixedUpdate();
    if (PoolSpecialBalls* special = PoolSpecialBalls::GetPoolSpecialBalls.get().get(); special && special->enabled())
        special->PoolSpecialBallsFixedUpdate();
}

void UpdateControl1::onFrame() {
    if (poolBalls* pool = poolBalls::GetPoolBalls.get().get(); pool && pool->enabled()) pool->poolBallsUpdate();
}

void UpdateControl1::onActivate() {
    // The text control may not have published itself when this object is activated; the reset is
    // then skipped.
    if (!TextUIcontrol::tr.get()) return;
    TextUIcontrol::ChildInt = 0;
    TextUIcontrol::EnableTextUIFunc(0);
}

}  // namespace cc

using cc::SetactiveUpdateControl;
using cc::UpdateControl1;
using cc::WalkingCannonUpdates;
CC_REGISTER_COMPONENT(SetactiveUpdateControl) {
    t.field<float>("WaitTimer_1_5sec", &SetactiveUpdateControl::WaitTimer_1_5sec);
    t.op("ActivateUpdateControlFuncTimeWait", &SetactiveUpdateControl::ActivateUpdateControlFuncTimeWait);
}
CC_REGISTER_COMPONENT(UpdateControl1) {}
CC_REGISTER_COMPONENT(WalkingCannonUpdates) {}
