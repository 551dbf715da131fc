/*
 * Loads the scene at nextBuildIndex, 1 unless scene data sets another, when the behaviour starts.
 */
#include "core/boot_scene.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

void BootScene::onStart() { engine().loadScene(nextBuildIndex); }

}  // namespace cc

using cc::BootScene;
CC_REGISTER_COMPONENT(BootScene) { t.field("nextBuildIndex", &BootScene::nextBuildIndex); }
