/*
 * Fills one level button's star row from two sources: the count stored under the button's object
 * name, and the class-wide result of the last win if its scene has that same name. A matching win
 * is then written back to the preferences.
 */
#include "shooting/menu_stars.h"

#include <spdlog/spdlog.h>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "shooting/level_result.h"

namespace cc {

// Defined here because the header only forward-declares LevelResultKind.
rateStarsInMenu::rateStarsInMenu() : MenuStarRow(starsRecords::kKind) {}
rateStarsInMenu_PhotoLevel::rateStarsInMenu_PhotoLevel() : MenuStarRow(StarsRecords_PhotoLevel::kKind) {}

void MenuStarRow::onStart() {
    GameObject* button = gameObject().parent();
    if (!button) {
        spdlog::warn("Menu: star holder \"{}\" has no level button above it", gameObject().name());
        return;
    }
    const std::string& level = button->name();
    RateThisLevel = *kind_.rateStar;
    countLevel = *kind_.wonScene;

    PrefsStore& store = prefs();
    if (kind_.logs && store.hasKey(level)) spdlog::debug("{}", store.getInt(level));
    // Read once: the latest result is written below, and the stored stars
    // must still count for the stars shown now.
    const int stored = store.getInt(level);
    const bool wonThisRun = level == countLevel;
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        const int index = static_cast<int>(i);
        GameObject* star = gameObject().child(i);
        if (index < stored) star->setActive(true);
        // Either source can light a star and nothing is switched off, so the larger count shows:
        // stored 4 and latest 2 light four stars now, though 2 is then stored.
        if (wonThisRun && index < RateThisLevel) star->setActive(true);
    }
    // A zero result, or a holder without star images, leaves the stored count as it was.
    if (wonThisRun && RateThisLevel > 0 && gameObject().childCount() > 0) {
        store.setInt(level, RateThisLevel);
        store.flush();
    }
}

}  // namespace cc

using cc::rateStarsInMenu;
using cc::rateStarsInMenu_PhotoLevel;
namespace {
template <class T>
void describeRow(cc::TypeBuilder<T>& t) {
    t.template field<std::string>("countLevel", &T::countLevel);
    t.template field<int>("RateThisLevel", &T::RateThisLevel);
}
}  // namespace
CC_REGISTER_COMPONENT(rateStarsInMenu) { describeRow(t); }
CC_REGISTER_COMPONENT(rateStarsInMenu_PhotoLevel) { describeRow(t); }
