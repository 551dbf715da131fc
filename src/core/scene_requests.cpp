/*
 * Checks scene requests before they reach the engine. An index is turned into a name through the
 * build list and then takes the same path as a request by name, so both end in the hasScene test.
 */
#include "core/scene_requests.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/scene_library.h"

namespace cc {

bool requestSceneByName(Engine& engine, const std::string& name, const std::string& who) {
    if (name.empty() || !engine.scenes().hasScene(name)) {
        spdlog::warn("Scenes: {} asked for scene \"{}\", which does not exist; staying in \"{}\"", who, name,
                     engine.sceneName());
        return false;
    }
    engine.loadScene(name);
    return true;
}

bool requestSceneByIndex(Engine& engine, int buildIndex, const std::string& who) {
    const auto& list = engine.scenes().buildList();
    // With five scenes 0 to 4 pass. The sign is tested before the cast, which would turn -1 into a
    // huge number.
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) {
        spdlog::warn("Scenes: {} asked for build index {}, but the build list holds {} scenes; staying in \"{}\"",
                     who, buildIndex, list.size(), engine.sceneName());
        return false;
    }
    return requestSceneByName(engine, list[static_cast<size_t>(buildIndex)], who);
}

}  // namespace cc
