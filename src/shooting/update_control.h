#pragma once
// The update-control holder: child 0 is the update-control object whose
// driver runs the pools' per-step work; child 1 holds the mirror floor
// (child 0) and the plain floor (child 1).
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class WalkingCannonUpdates;

class SetactiveUpdateControl : public Behaviour {
public:
    float WaitTimer_1_5sec = 2.5f;  // the name is older than the 2.5 s it now holds

    static inline ClassWide<bool> UpdateEnableBool{true};
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<SetactiveUpdateControl>> GetSetactiveUpdateControl;

    static constexpr int kMirrorMemoryMb = 4800;

    void onStart() override;
    static void ActivateUpdateControlFunc(bool on);
    void ActivateUpdateControlFuncTimeWait();
    // Whether the mirror floor is on for this level start.
    static bool mirrorFloorChosen();

private:
    Routine resumeAfterWait();
};

// The driver on the update-control object.
class UpdateControl1 : public Behaviour {
public:
    Handle<GameObject> WallkingCannonUpdateChild;

    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<WalkingCannonUpdates>> GetWalkingCannonUpdates;

    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onActivate() override;
};

// No logic: the walking cannon's intro enables it.
class WalkingCannonUpdates : public Behaviour {};

}  // namespace cc
