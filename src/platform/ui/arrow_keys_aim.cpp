/*
 * Registers a marker component that has no fields, and tells whether any root's tree holds one by
 * gathering them all.
 */
#include "platform/ui/arrow_keys_aim.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace cc {

CC_REGISTER_COMPONENT(ArrowKeysAim) {}

bool sceneAimsByArrows(Engine& engine) {
    std::vector<ArrowKeysAim*> all;
    for (const auto& root : engine.roots()) root->getComponentsInChildren<ArrowKeysAim>(all);
    return !all.empty();
}

}  // namespace cc
