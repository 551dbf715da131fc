/*
 * Checks what the preference store and two static window flags hold once the menu or a level has
 * started, in the small progress scenes. Each test builds its own Harness, seeds what it needs
 * before the load, then loads a scene and steps one frame, because the start hooks run in that
 * step and not in the load itself. Results are read back from the store or the flags, since both
 * outlive the scene that wrote them.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/progress_fixture.h"
#include "features/walking_cannon_spawn.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"
#include "presentation/canvas_control.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;
using cc::test::progressAssets;

TEST(StartingWallet, AFreshInstallHoldsTwoThousandCoinsAfterTheFirstMenuAndNoMoreAfterTheNext) {
    Harness h(progressAssets());
    h.load("MainMenu");
    h.step();
    // The 2000 is a starting balance of 500 plus a grant of 1500; the cases of the next test take
    // the two apart.
    EXPECT_EQ(h.prefs().getInt("CointsPrefs"), 2000);
    // The key holds 0, so it is its presence that marks the grant as paid, not its value.
    EXPECT_TRUE(h.prefs().hasKey("CointsPrefs+"));
    EXPECT_EQ(h.prefs().getInt("CointsPrefs+"), 0);
    h.load("MainMenu");
    h.step();
    EXPECT_EQ(h.prefs().getInt("CointsPrefs"), 2000);
}

TEST(StartingWallet, TheGrantIsPaidOnceOnTopOfCoinsAlreadyHeld) {
    struct Case {
        bool hasCoins;
        int coins;
        bool granted;
        int expected;
    };
    // With 300 held and no mark, 300 + 1500 = 1800; with the mark the 300 stays. A stored 0 counts
    // as a balance, so it gives 1500 and not 2000. With no balance but the mark set, only the
    // starting 500 appears.
    for (const Case& c : {Case{true, 300, false, 1800}, Case{true, 300, true, 300}, Case{true, 0, false, 1500},
                          Case{false, 0, true, 500}}) {
        SCOPED_TRACE(testing::Message() << c.coins << (c.granted ? " granted" : " not granted"));
        Harness h(progressAssets());
        if (c.hasCoins) h.prefs().setInt("CointsPrefs", c.coins);
        if (c.granted) h.prefs().setInt("CointsPrefs+", 0);
        h.load("MainMenu");
        h.step();
        EXPECT_EQ(h.prefs().getInt("CointsPrefs"), c.expected);
    }
}

TEST(StoreReset, TheResetButtonErasesProgressKeepsSettingsAndTheNextMenuStartsAfresh) {
    Harness h(progressAssets());
    // The player's settings: kept, with their types.
    h.prefs().setInt("Display.Fullscreen", 1);
    h.prefs().setInt("Display.ColourMarks", 1);
    h.prefs().setFloat("SliderSensTouchValue", 1.7f);
    h.prefs().setInt("Sounds_Bool", 0);
    h.prefs().setInt("CountLevelsUnlock", 7);
    h.prefs().setInt("ButtonBomb", 9);
    h.prefs().setInt("BuyCannonWallking", 1);
    h.prefs().setString("TutorialInLevel", "3");
    h.load("MainMenu");
    h.step();
    ASSERT_EQ(h.prefs().getInt("CointsPrefs"), 2000);
    h.prefs().setInt("CointsPrefs", 12);
    // The menu's start raised this flag, so it is lowered by hand to show that the reset leaves it
    // alone.
    Choosing_A_CannonControl::ScipChoosing_A_CannonWindow = false;

    h.tap(std::string("Menu/Reset"));
    std::set<std::string> left;
    for (const PrefEntry& e : h.prefs().allEntries()) left.insert(e.key);
    // Comparing the whole key set catches any progress key left behind. The grant mark must go
    // too, or the next menu would give 500 instead of 2000.
    EXPECT_EQ(left, (std::set<std::string>{"Display.Fullscreen", "Display.ColourMarks", "SliderSensTouchValue",
                                           "Sounds_Bool"}));
    EXPECT_EQ(h.prefs().getInt("Display.Fullscreen"), 1);
    EXPECT_FLOAT_EQ(h.prefs().getFloat("SliderSensTouchValue"), 1.7f);
    // The default of -1 tells a stored 0 from a key that was erased.
    EXPECT_EQ(h.prefs().getInt("Sounds_Bool", -1), 0);
    EXPECT_FALSE(Choosing_A_CannonControl::ScipChoosing_A_CannonWindow) << "the flag lives in memory only";

    h.load("MainMenu");
    h.step();
    EXPECT_EQ(h.prefs().getInt("CointsPrefs"), 2000);
    EXPECT_FALSE(h.prefs().hasKey("ButtonBomb"));
}

TEST(StoreReset, TheMenuReArmsTheChooseACannonWindow) {
    Harness h(progressAssets());
    Choosing_A_CannonControl::ScipChoosing_A_CannonWindow = false;
    h.load("MainMenu");
    EXPECT_FALSE(Choosing_A_CannonControl::ScipChoosing_A_CannonWindow) << "not before the start hook";
    h.step();
    EXPECT_TRUE(Choosing_A_CannonControl::ScipChoosing_A_CannonWindow);
}

TEST(LevelStore, ALevelStartDisarmsThePauseWindowAndWritesTheGlobalBalls) {
    Harness h(progressAssets());
    // Both values start out different from what is expected, so the test passes only if the
    // level's start writes them.
    CanvasControl::ApplicationPause = true;
    h.prefs().setInt("GlobalBallsCount", 3);
    h.load("1");
    h.step();
    EXPECT_FALSE(CanvasControl::ApplicationPause);
    EXPECT_EQ(h.prefs().getInt("GlobalBallsCount"), 500);
}
