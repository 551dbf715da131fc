#include "core/save_prefs_script.h"

#include <spdlog/spdlog.h>

#include "features/walking_cannon_spawn.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "shooting/level_result.h"

namespace cc {

void SavePrefsScript::onStart() { Choosing_A_CannonControl::ScipChoosing_A_CannonWindow = true; }

void SavePrefsScript::Sbros() {
    prefs().deleteAll();
    // The last win is kept in memory for the menu, which would write its stars back.
    starsRecords::rateStar = 0;
    starsRecords::CurrentSceneManager = std::string();
    spdlog::info("Prefs: every stored key erased");
}

}  // namespace cc

using cc::SavePrefsScript;
CC_REGISTER_COMPONENT(SavePrefsScript) {
    t.field("levelStars", &SavePrefsScript::levelStars);
    t.op("Sbros", &SavePrefsScript::Sbros);
}
