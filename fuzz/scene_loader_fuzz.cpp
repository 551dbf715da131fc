// Feeds any text to the scene loader, as a scene and as a template, over the
// game's own assets (so instances of the real templates are built too). Bad
// data must end in a SceneError: never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_library.h"

namespace {
cc::Engine& engine() {
    static cc::Engine e;
    return e;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Warnings about odd but accepted values would drown the fuzzer's own lines.
    spdlog::set_level(spdlog::level::off);
    engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    cc::SceneLibrary& scenes = engine().scenes();
    try {
        scenes.buildSceneFromString(text, "fuzz.json");
    } catch (const cc::SceneError&) {
    }
    try {
        scenes.buildTemplateFromString(text, "fuzz.json");
    } catch (const cc::SceneError&) {
    }
    return 0;
}
