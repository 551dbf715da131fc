/*
 * Writes the stage label from the scene name. onCreate looks for a Text on the same object and
 * onStart then writes to it; without any Text the names are still worked out.
 */
#include "core/stage_info.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"

namespace cc {

void StageInfo::onCreate() {
    if (Text* own = gameObject().getComponent<Text>()) GetText = own;
}

void StageInfo::onStart() {
    SceneName = engine().sceneName();
    // The sign is tested first, as the cast would make a negative length huge.
    if (IntLength < 0 || SceneName.size() < static_cast<size_t>(IntLength)) {
        // Too short to cut: the label keeps what the scene gave it.
        spdlog::debug("Stage: scene name \"{}\" is shorter than {} characters, label left as it is", SceneName,
                      IntLength);
        return;
    }
    // "12_Photo" has 8 characters, so cutting 6 leaves "12". A name of exactly IntLength
    // characters leaves an empty LevelName.
    LevelName = SceneName.substr(0, SceneName.size() - static_cast<size_t>(IntLength));
    if (Text* t = GetText.get()) t->setText("stage - " + LevelName);
}

}  // namespace cc

using cc::StageInfo;
CC_REGISTER_COMPONENT(StageInfo) {
    t.field("GetText", &StageInfo::GetText);
    t.field("SceneName", &StageInfo::SceneName);
    t.field("LevelName", &StageInfo::LevelName);
    t.field("IntLength", &StageInfo::IntLength);
}
