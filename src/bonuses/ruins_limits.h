#pragma once
// Ruins are most of a level's rigid bodies, so a big level on a small device
// keeps fewer, larger pieces per box, and its last few boxes get full ruins
// back once there is room for them.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace cc {

class CreateBoxRuins;
class GameObject;

struct RuinsLimits {
    int countBoxes = 0;    // level size above which pieces are cut; also the respawn threshold
    int keep = 12;         // pieces kept per ruins when cutting
    bool enlarge = false;  // the kept pieces grow to fill the gaps
};

// The limits for a device of `memoryMb` and a level of `startBoxes` units.
// Photo levels allow more boxes before cutting on big devices.
RuinsLimits ruinsLimitsFor(int memoryMb, int startBoxes, bool photoLevel = false);

// Levels bigger than this replace the ruins of their last boxes with full ones.
constexpr int kRespawnLevelSize = 80;

// What a kept piece grows by on each axis when the ruins are cut.
constexpr float kPieceEnlargement = 0.2f;

// What differs between the standard and the photo ruins limits.
struct RuinsLimitsKind {
    bool photoLimits;         // the photo levels' thresholds for big devices
    int respawnMargin;        // the respawn waits for this many boxes fewer than CountBoxes
    bool logsRespawn;         // the "resp" developer line
    bool stoneHasExtraChild;  // a "stone" unit's ruins are its child 2 (else always 1)
};

// On a box unit: cuts its ruins 0.05 s after start and, in a big level,
// swaps them once for fresh full ruins when few boxes are left.
class RuinsLimitsControl : public Behaviour {
public:
    Handle<GameObject> tr;
    Handle<GameObject> RuinsTransform;  // the pieces container of the unit's ruins
    int CountBoxes = 0;
    int DelRuins = 12;
    bool OneDestroy = true;
    Handle<CreateBoxRuins> CreateBoxRuinsScript;
    float WaitFor_Sec = 0.05f;
    float Wait_2_sec = 2.0f;  // the photo unit's WaitFor_2_Sec
    int ChildDelObjectsInt = 1;  // the child that holds the ruins

    static constexpr size_t kRuinsChild = 1;
    static constexpr size_t kStoneRuinsChild = 2;

    explicit RuinsLimitsControl(const RuinsLimitsKind& kind) : kind_(kind) {}

    void onStart() override;
    void StartCorutRespawnBoxesRuins();

private:
    Routine BoxesRuinsControl();
    Routine RespawnBoxesRuins();
    void cutPieces(GameObject& container, bool enlarge);
    const RuinsLimitsKind& kind_;
};

class OptimizationBoxesRuins : public RuinsLimitsControl {
public:
    static const RuinsLimitsKind kKind;
    OptimizationBoxesRuins() : RuinsLimitsControl(kKind) {}
};

// Photo levels: more boxes before cutting on big devices, a later respawn,
// and the extra child of stone units.
class OptimizationBoxesRuins_Photolevel : public RuinsLimitsControl {
public:
    static const RuinsLimitsKind kKind;
    OptimizationBoxesRuins_Photolevel() : RuinsLimitsControl(kKind) {}
};

}  // namespace cc
