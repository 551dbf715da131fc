#include "features/walking_cannon_spawn.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

void InstantiateCannonWallk::onCreate() { tr = &gameObject(); }

void InstantiateCannonWallk::InstantiateCannonWallkFunk() {
    if (cannonTemplate.empty()) {
        spdlog::info("WalkingCannon: no walking cannon template is set, nothing to place");
        return;
    }
    const Transform& at = transform();
    if (!engine().instantiate(cannonTemplate, at.position(), at.rotation()))
        spdlog::warn("WalkingCannon: template \"{}\" could not be placed", cannonTemplate);
}

void Choosing_A_CannonControl::onCreate() { tr = &gameObject(); }

CC_REGISTER_COMPONENT(InstantiateCannonWallk) {
    t.field("cannonTemplate", &InstantiateCannonWallk::cannonTemplate);
    t.op("InstantiateCannonWallkFunk", &InstantiateCannonWallk::InstantiateCannonWallkFunk);
}
CC_REGISTER_COMPONENT(Choosing_A_CannonControl) {}
CC_REGISTER_COMPONENT(ChooseCannonWalking) {}

}  // namespace cc
