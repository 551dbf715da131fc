#include "presentation/camera_effects.h"

#include "platform/core/registry.h"

namespace cc {

void RotateEffectsCamera::onCreate() {
    // Requests raised in an earlier level must not play in this one.
    LastBoxAnimBool = false;
    OffCannonRotationEffects = false;
    SpeedSlerpPos = 4.0f;
    SlowMoCannonWalk = false;
    StartPosBoolCannonWalk = false;
    StartPosAnimBoxesBoolCannonWalk = false;
}

void GameSettings_Control::onStart() { pause = false; }

CC_REGISTER_COMPONENT(RotateEffectsCamera) {}
CC_REGISTER_COMPONENT(GameSettings_Control) {}

}  // namespace cc
