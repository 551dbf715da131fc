#include <string>

#include <gtest/gtest.h>

#include "core/levels_manager.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs_store.h"
#include "shooting/level_result.h"
#include "support/harness.h"

namespace cc::test {
namespace {

int starsShown(GameObject& button) {
    GameObject* stars = button.findChild("Stars");
    int shown = 0;
    for (size_t i = 0; stars && i < stars->childCount(); ++i) shown += stars->child(i)->activeSelf() ? 1 : 0;
    return shown;
}

TEST(ErasingProgress, TheLastWinsStarsDoNotComeBackOnTheNextMenuVisit) {
    Harness h(gameAssets());
    // As the win window leaves it: level 1 won with three stars in this run.
    starsRecords::rateStar = 3;
    starsRecords::CurrentSceneManager = std::string("1");
    h.prefs().setInt("CountLevelsUnlock", 2);
    h.load("StandartLevels");
    h.step();
    ASSERT_EQ(starsShown(h.obj("Canvas/LevelsView/List/1")), 3);

    h.load("MainMenu");
    h.step();
    h.tap("Canvas/SettingsButton");
    h.tap("Canvas/Settings/Panel/ResetButton");
    h.tap("Canvas/Settings/Panel/ConfirmReset/Yes");
    EXPECT_FALSE(h.prefs().hasKey("1"));

    h.load("StandartLevels");
    h.step();
    EXPECT_EQ(starsShown(h.obj("Canvas/LevelsView/List/1")), 0);
    EXPECT_FALSE(h.prefs().hasKey("1")) << "the menu wrote the erased stars back";
}

}  // namespace
}  // namespace cc::test
