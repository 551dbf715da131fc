/*
 * Lights the stars on one level button from two sources, the store and the latest win held in
 * starsRecords. The button's name must equal the scene's name, since it serves both as the store
 * key and as the match against the last won scene.
 */
#include "shooting/menu_stars.h"

#include <spdlog/spdlog.h>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "shooting/level_result.h"

namespace cc {

void rateStarsInMenu::onStart() {
    GameObject* button = gameObject().parent();
    if (!button) {
        spdlog::warn("Menu: star holder \"{}\" has no level button above it", gameObject().name());
        return;
    }
    const std::string& level = button->name();
    RateThisLevel = starsRecords::rateStar;
    countLevel = starsRecords::CurrentSceneManager;

    PrefsStore& store = prefs();
    // Read once: the latest result is written below, and the stored stars
    // must still count for the stars shown now.
    const int stored = store.getInt(level);
    const bool wonThisRun = level == countLevel;
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        const int index = static_cast<int>(i);
        GameObject* star = gameObject().child(i);
        // The two tests only switch stars on, so the larger number shows. With 3 stored and 2 just
        // won, three light up, and 2 is then stored.
        if (index < stored) star->setActive(true);
        if (wonThisRun && index < RateThisLevel) star->setActive(true);
    }
    // A rating of 0, as before any win, leaves the stored stars alone.
    if (wonThisRun && RateThisLevel > 0 && gameObject().childCount() > 0) {
        store.setInt(level, RateThisLevel);
        store.flush();
    }
}

}  // namespace cc

using cc::rateStarsInMenu;
CC_REGISTER_COMPONENT(rateStarsInMenu) {
    t.field("countLevel", &rateStarsInMenu::countLevel);
    t.field("RateThisLevel", &rateStarsInMenu::RateThisLevel);
}
