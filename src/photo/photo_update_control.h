#pragma once
// The photo levels' update-control holder (knock-down levels carry it too)
// and the driver on its child 0, which runs the photo pool's physics steps.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "shooting/update_control.h"

namespace cc {

class PoolBallsPhotoLevel;

class SetActiveUpdateControl_PhotoLevel : public UpdateControlHolder {
public:
    static inline ClassWide<bool> UpdateEnableBool{true};
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<SetActiveUpdateControl_PhotoLevel>> GetSetActiveUpdateControl_PhotoLevel;
    static const UpdateControlKind kKind;

    static constexpr int kMirrorMemoryMb = 2800;

    SetActiveUpdateControl_PhotoLevel() : UpdateControlHolder(kKind) {}
    void onStart() override;
    static void ActivateUpdateControlFunc(bool on) { switchUpdateControl(kKind, on); }

    template <void (*Op)(bool)>
    void callClassWideBool(bool v) { Op(v); }
};

// Physics steps only: the photo pool has no per-frame work.
class UpdateControl_PhotoLevel : public Behaviour {
public:
    Handle<cc::PoolBallsPhotoLevel> PoolBallsPhotoLevel;

    void onPhysicsStep() override;
};

}  // namespace cc
