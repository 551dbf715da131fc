#pragma once
// The camera's effect requests that other behaviours raise.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class RotateEffectsCamera : public Behaviour {
public:
    static inline ClassWide<bool> LastBoxAnimBool{false};
    static inline ClassWide<glm::vec3> pos{glm::vec3(0.0f)};
    static inline ClassWide<bool> OffCannonRotationEffects{false};
    static inline ClassWide<float> SpeedSlerpPos{4.0f};
    static inline ClassWide<bool> SlowMoCannonWalk{false};
    static inline ClassWide<bool> StartPosBoolCannonWalk{false};
    static inline ClassWide<bool> StartPosAnimBoxesBoolCannonWalk{false};
    static inline ClassWide<Handle<GameObject>> pointCamCannon;

    void onCreate() override;
};

// The pause menu's open flag (true: closed).
class GameSettings_Control : public Behaviour {
public:
    static inline ClassWide<bool> pause{true};
    void onStart() override;
};

}  // namespace cc
