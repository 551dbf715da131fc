/*
 * Chooses piece limits from device memory and level size, trims a box unit's ruins to them, and in
 * levels of more than 80 boxes later swaps the trimmed ruins for new ones. onStart picks the ruins
 * child and starts the cutting routine, which stores the limits in CountBoxes and DelRuins before
 * it cuts or starts the respawn loop. The loop needs that order, because it compares the boxes
 * left with CountBoxes.
 */
#include "bonuses/ruins_limits.h"

#include <spdlog/spdlog.h>

#include "bonuses/box_ruins.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "shooting/boxes_count.h"

namespace cc {

RuinsLimits ruinsLimitsFor(int memoryMb, int startBoxes, bool photoLevel) {
    // Per memory class: the threshold, then the band of level sizes that keeps
    // `middle` pieces and the sizes from `bigFrom` on that keep `big`. The
    // bands' bounds are exclusive, so the sizes between them keep all 12.
    struct Class {
        int countBoxes, middleFrom, middleTo, middle, bigFrom, big;
    };
    // Both ends of the middle band count as inside it. With 3000 MB and 60 boxes the second row
    // applies: 41 <= 60 <= 79, so 7 pieces stay and grow. With 30 boxes neither band matches, yet
    // 30 is above the threshold of 25, so ruins are still cut to the default 12 without growing.
    const Class c = memoryMb >= 5000   ? Class{photoLevel ? 80 : 60, photoLevel ? 81 : 61, 129, 8, 131, 4}
                    : memoryMb >= 2401 ? Class{25, 41, 79, 7, 81, 3}
                                       : Class{15, 41, 79, 6, 81, 3};
    RuinsLimits limits;
    limits.countBoxes = c.countBoxes;
    if (startBoxes >= c.middleFrom && startBoxes <= c.middleTo) {
        limits.keep = c.middle;
        limits.enlarge = true;
    } else if (startBoxes >= c.bigFrom) {
        limits.keep = c.big;
        limits.enlarge = true;
    }
    return limits;
}

const RuinsLimitsKind OptimizationBoxesRuins::kKind{
    .photoLimits = false, .respawnMargin = 0, .logsRespawn = false, .stoneHasExtraChild = false};
// The margin is subtracted from CountBoxes: with 80 on a big device, the swap waits until fewer
// than 60 boxes are left.
const RuinsLimitsKind OptimizationBoxesRuins_Photolevel::kKind{
    .photoLimits = true, .respawnMargin = 20, .logsRespawn = true, .stoneHasExtraChild = true};

void RuinsLimitsControl::onStart() {
    tr = Handle<GameObject>(&gameObject());
    // Settled before the routine starts, since both the cut and the later swap find the ruins
    // through this index.
    ChildDelObjectsInt = kind_.stoneHasExtraChild && gameObject().compareTag("stone")
                             ? static_cast<int>(kStoneRuinsChild)
                             : static_cast<int>(kRuinsChild);
    CreateBoxRuinsScript = Handle<CreateBoxRuins>(gameObject().getComponent<CreateBoxRuins>());
    startRoutine(BoxesRuinsControl());
}

Routine RuinsLimitsControl::BoxesRuinsControl() {
    co_await WaitSeconds{WaitFor_Sec};
    GameObject& unit = gameObject();
    // A unit with fewer than two children has no ruins to cut; RuinsTransform then stays empty and
    // the cut below is skipped.
    GameObject* ruins = unit.childCount() > 1 ? unit.child(static_cast<size_t>(ChildDelObjectsInt)) : nullptr;
    if (ruins) RuinsTransform = Handle<GameObject>(ruins->child(0));

    const int startBoxes = BoxesCount::StartCountBoxes;
    const RuinsLimits limits = ruinsLimitsFor(device().systemMemoryMb(), startBoxes, kind_.photoLimits);
    CountBoxes = limits.countBoxes;
    DelRuins = limits.keep;
    GameObject* container = RuinsTransform.get();
    if (container && CountBoxes < startBoxes) cutPieces(*container, limits.enlarge);
    if (startBoxes > kRespawnLevelSize) StartCorutRespawnBoxesRuins();
}

void RuinsLimitsControl::cutPieces(GameObject& container, bool enlarge) {
    const size_t count = container.childCount();
    // DelRuins is the number of pieces to keep, not to delete; a negative value counts as 0.
    const size_t keep = DelRuins > 0 ? static_cast<size_t>(DelRuins) : 0;
    if (enlarge)
        for (size_t i = 0; i < count; ++i) {
            Transform& piece = container.child(i)->transform();
            // The growth is added, not multiplied: a piece scaled 0.5 becomes 0.7, one scaled 1.0
            // becomes 1.2.
            piece.setLocalScale(piece.localScale() + glm::vec3(kPieceEnlargement));
        }
    // The last `keep` pieces stay.
    for (size_t i = 0; i + keep < count; ++i) engine().destroy(container.child(i));
}

void RuinsLimitsControl::StartCorutRespawnBoxesRuins() { startRoutine(RespawnBoxesRuins()); }

// Looks every Wait_2_sec for as long as the unit lives. OneDestroy limits the swap to one, even if
// several of these loops run, because they share the flag.
Routine RuinsLimitsControl::RespawnBoxesRuins() {
    for (;;) {
        co_await WaitSeconds{Wait_2_sec};
        GameObject& unit = gameObject();
        if (BoxesCount::_BoxesCount < CountBoxes - kind_.respawnMargin && OneDestroy && unit.childCount() > 1) {
            if (kind_.logsRespawn) spdlog::debug("resp");
            // The old ruins go before the new ones are spawned.
            engine().destroy(unit.child(static_cast<size_t>(ChildDelObjectsInt)));
            if (CreateBoxRuins* create = CreateBoxRuinsScript.get()) create->SpawnBoxesRuins();
            OneDestroy = false;
        }
    }
}

}  // namespace cc

namespace {
// The two classes share their members through the base, but the second wait is registered under a
// different name for each, so that name is passed in.
template <class T>
void describeRuinsLimits(cc::TypeBuilder<T>& t, const char* respawnWaitField) {
    t.template field<int>("CountBoxes", &T::CountBoxes);
    t.template field<int>("DelRuins", &T::DelRuins);
    t.template field<float>("WaitFor_Sec", &T::WaitFor_Sec);
    t.template field<float>(respawnWaitField, &T::Wait_2_sec);
    t.op("StartCorutRespawnBoxesRuins", &T::StartCorutRespawnBoxesRuins);
}
}  // namespace
using cc::OptimizationBoxesRuins;
using cc::OptimizationBoxesRuins_Photolevel;
CC_REGISTER_COMPONENT(OptimizationBoxesRuins) { describeRuinsLimits(t, "Wait_2_sec"); }
CC_REGISTER_COMPONENT(OptimizationBoxesRuins_Photolevel) { describeRuinsLimits(t, "WaitFor_2_Sec"); }
