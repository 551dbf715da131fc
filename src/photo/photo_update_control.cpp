/*
 * Runs the photo pool's physics: each step the driver finds a pool and, if it is enabled, hands it
 * one firing step. The holder ties the shared update-control code to the photo levels' class-wide
 * switch and publishes itself before the base start-up runs.
 */
#include "photo/photo_update_control.h"

#include "photo/photo_pool.h"
#include "platform/core/registry.h"

namespace cc {

const UpdateControlKind SetActiveUpdateControl_PhotoLevel::kKind{
    &SetActiveUpdateControl_PhotoLevel::UpdateEnableBool, &SetActiveUpdateControl_PhotoLevel::tr,
    SetActiveUpdateControl_PhotoLevel::kMirrorMemoryMb, true};

void SetActiveUpdateControl_PhotoLevel::onStart() {
    GetSetActiveUpdateControl_PhotoLevel = Handle<SetActiveUpdateControl_PhotoLevel>(this);
    UpdateControlHolder::onStart();
}

// The member handle has the same name as the pool class and hides it here, so the class must be
// written with cc::.
void UpdateControl_PhotoLevel::onPhysicsStep() {
    // The scene may leave the pool unset: the level's own pool is the one.
    cc::PoolBallsPhotoLevel* pool = PoolBallsPhotoLevel ? PoolBallsPhotoLevel.get()
                                                        : cc::PoolBallsPhotoLevel::GetPoolBallsPhotoLevel.get().get();
    if (pool && pool->enabled())
        pool->PoolBallsPhotoLevel_FixedUpdate();
}

}  // namespace cc

using cc::SetActiveUpdateControl_PhotoLevel;
using cc::UpdateControl_PhotoLevel;
CC_REGISTER_COMPONENT(SetActiveUpdateControl_PhotoLevel) {
    using S = SetActiveUpdateControl_PhotoLevel;
    t.field<float>("WaitTimer_1_5sec", &S::WaitTimer_1_5sec);
    t.op("ActivateUpdateControlFuncTimeWait", &S::ActivateUpdateControlFuncTimeWait);
    // The operation is a static function, so this wrapper gives it the member form that the other
    // operations have.
    t.op("ActivateUpdateControlFunc", &S::callClassWideBool<&S::ActivateUpdateControlFunc>);
}
CC_REGISTER_COMPONENT(UpdateControl_PhotoLevel) {
    t.field("PoolBallsPhotoLevel", &UpdateControl_PhotoLevel::PoolBallsPhotoLevel);
}
