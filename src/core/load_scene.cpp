/*
 * Hands sceneName to requestSceneByName when Load is called, with the object's name so that a
 * refused request can be traced.
 */
#include "core/load_scene.h"

#include "core/scene_requests.h"
#include "platform/core/registry.h"

namespace cc {

void LoadScene::Load() { requestSceneByName(engine(), sceneName, "LoadScene on \"" + gameObject().name() + "\""); }

}  // namespace cc

using cc::LoadScene;
CC_REGISTER_COMPONENT(LoadScene) {
    t.field("sceneName", &LoadScene::sceneName);
    t.op("Load", &LoadScene::Load);
}
