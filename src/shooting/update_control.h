#pragma once
// The update-control holder: child 0 is the update-control object whose
// driver runs the pools' per-step work; child 1 holds the mirror floor
// (child 0) and the plain floor (child 1). Both level kinds have one.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class WalkingCannonUpdates;

// What differs between the standard and the photo update-control holder.
struct UpdateControlKind {
    ClassWide<bool>* UpdateEnableBool;       // normal play is running
    ClassWide<Handle<GameObject>>* tr;       // the holder, published at start
    int mirrorMemoryMb;                      // with no stored choice, more memory than this gets the mirror floor
    bool logsSwitch;                         // the photo holder writes each switch to the debug log
};

// Whether the mirror floor is on for this level start.
bool mirrorFloorChosen(int mirrorMemoryMb);
// Shows or hides the update-control object of that kind's holder, if the level has one.
void switchUpdateControl(const UpdateControlKind& kind, bool on);

// The shared holder; each kind's class keeps its own class-wide fields.
class UpdateControlHolder : public Behaviour {
public:
    float WaitTimer_1_5sec = 2.5f;  // the name is older than the 2.5 s it now holds

    void onStart() override;
    // Switches the update-control object on after WaitTimer_1_5sec of scaled time.
    void ActivateUpdateControlFuncTimeWait();

protected:
    explicit UpdateControlHolder(const UpdateControlKind& kind) : kind_(kind) {}

private:
    Routine resumeAfterWait();
    const UpdateControlKind& kind_;
};

class SetactiveUpdateControl : public UpdateControlHolder {
public:
    static inline ClassWide<bool> UpdateEnableBool{true};
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<SetactiveUpdateControl>> GetSetactiveUpdateControl;
    static const UpdateControlKind kKind;

    static constexpr int kMirrorMemoryMb = 4800;

    SetactiveUpdateControl() : UpdateControlHolder(kKind) {}
    void onStart() override;
    static void ActivateUpdateControlFunc(bool on) { switchUpdateControl(kKind, on); }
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
