#include "core/save_prefs_script.h"

#include <spdlog/spdlog.h>

#include <variant>
#include <vector>

#include "features/walking_cannon_spawn.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "shooting/level_result.h"

namespace cc {

void SavePrefsScript::onStart() { Choosing_A_CannonControl::ScipChoosing_A_CannonWindow = true; }

namespace {

// The player's settings, not progress: the display, the colour-blind shapes and the pause menu's.
bool isSetting(const std::string& key) {
    static const char* const kSettings[] = {"SliderSensTouchValue", "SliderNewSettingsControl",
                                            "CorrectSliderNewSettingsControl", "FPS_Bool", "Sounds_Bool",
                                            "MirrorReflections_Bool"};
    if (key.rfind("Display.", 0) == 0) return true;
    for (const char* k : kSettings)
        if (key == k) return true;
    return false;
}

}  // namespace

void SavePrefsScript::Sbros() {
    // The button erases progress, coins and bonuses, as it says; settings stay as the player set them.
    PrefsStore& store = prefs();
    std::vector<PrefEntry> kept;
    for (PrefEntry& e : store.allEntries())
        if (isSetting(e.key)) kept.push_back(std::move(e));
    store.deleteAll();
    for (const PrefEntry& e : kept) {
        if (const int* i = std::get_if<int>(&e.value)) store.setInt(e.key, *i);
        else if (const float* f = std::get_if<float>(&e.value)) store.setFloat(e.key, *f);
        else if (const std::string* t = std::get_if<std::string>(&e.value)) store.setString(e.key, *t);
    }
    // The last win is kept in memory for the menu, which would write its stars back.
    for (const LevelResultKind* kind : {&starsRecords::kKind, &StarsRecords_PhotoLevel::kKind}) {
        *kind->rateStar = 0;
        *kind->wonScene = std::string();
    }
    spdlog::info("Prefs: progress erased, {} settings kept", kept.size());
}

}  // namespace cc

using cc::SavePrefsScript;
CC_REGISTER_COMPONENT(SavePrefsScript) {
    t.field("levelStars", &SavePrefsScript::levelStars);
    t.op("Sbros", &SavePrefsScript::Sbros);
}
