#include "bonuses/ruins_limits.h"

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

void OptimizationBoxesRuins::onStart() {
    tr = Handle<GameObject>(&gameObject());
    CreateBoxRuinsScript = Handle<CreateBoxRuins>(gameObject().getComponent<CreateBoxRuins>());
    startRoutine(BoxesRuinsControl());
}

Routine OptimizationBoxesRuins::BoxesRuinsControl() {
    co_await WaitSeconds{WaitFor_Sec};
    GameObject& unit = gameObject();
    if (unit.childCount() > 1) RuinsTransform = Handle<GameObject>(unit.child(kRuinsChild)->child(0));

    const int startBoxes = BoxesCount::StartCountBoxes;
    const RuinsLimits limits = ruinsLimitsFor(device().systemMemoryMb(), startBoxes);
    CountBoxes = limits.countBoxes;
    DelRuins = limits.keep;
    GameObject* container = RuinsTransform.get();
    if (container && CountBoxes < startBoxes) cutPieces(*container, limits.enlarge);
    if (startBoxes > kRespawnLevelSize) StartCorutRespawnBoxesRuins();
}

void OptimizationBoxesRuins::cutPieces(GameObject& container, bool enlarge) {
    const size_t count = container.childCount();
    const size_t keep = DelRuins > 0 ? static_cast<size_t>(DelRuins) : 0;
    if (enlarge)
        for (size_t i = 0; i < count; ++i) {
            Transform& piece = container.child(i)->transform();
            piece.setLocalScale(piece.localScale() + glm::vec3(kPieceEnlargement));
        }
    // The last `keep` pieces stay.
    for (size_t i = 0; i + keep < count; ++i) engine().destroy(container.child(i));
}

void OptimizationBoxesRuins::StartCorutRespawnBoxesRuins() { startRoutine(RespawnBoxesRuins()); }

Routine OptimizationBoxesRuins::RespawnBoxesRuins() {
    for (;;) {
        co_await WaitSeconds{Wait_2_sec};
        GameObject& unit = gameObject();
        if (BoxesCount::_BoxesCount < CountBoxes && OneDestroy && unit.childCount() > 1) {
            engine().destroy(unit.child(kRuinsChild));
            if (CreateBoxRuins* create = CreateBoxRuinsScript.get()) create->SpawnBoxesRuins();
            OneDestroy = false;
        }
    }
}

}  // namespace cc

using cc::OptimizationBoxesRuins;
CC_REGISTER_COMPONENT(OptimizationBoxesRuins) {
    t.field("CountBoxes", &OptimizationBoxesRuins::CountBoxes);
    t.field("DelRuins", &OptimizationBoxesRuins::DelRuins);
    t.field("WaitFor_Sec", &OptimizationBoxesRuins::WaitFor_Sec);
    t.field("Wait_2_sec", &OptimizationBoxesRuins::Wait_2_sec);
    t.op("StartCorutRespawnBoxesRuins", &OptimizationBoxesRuins::StartCorutRespawnBoxesRuins);
}
