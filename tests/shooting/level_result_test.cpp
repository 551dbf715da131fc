/*
 * Follows a level's outcome from the clock to the saved progress: seconds per box become stars,
 * stars become coins, unlocks and stored ratings, and the menu then shows them. The rating and
 * menu tests use small scenes where the clock and box count are written by hand. The clock test
 * and most lose window tests play the real rig, where a cleared level opens the win window and
 * spent balls open the lose window. Results pass between scenes through class-wide fields such as
 * starsRecords::rateStar and through the prefs, so the tests set those before the scene that reads
 * them.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/levels_manager.h"
#include "core/progress_fixture.h"
#include "core/scenes_controls.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "prefs/prefs_test_support.h"
#include "presentation/camera_control.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "shooting/level_fixture.h"
#include "shooting/level_result.h"
#include "shooting/pool_balls.h"
#include "shooting/resume_with_balls.h"
#include "shooting/update_control.h"
#include "support/harness.h"

using namespace cc;
using cc::test::activeChildren;
using cc::test::Harness;
using cc::test::LogCapture;
using cc::test::progressAssets;

namespace {

// A win window whose star row carries five stars and the coin text at child 5.
constexpr const char* kWinWindow = R"({"objects": [
  {"name": "Win", "active": false, "children": [
    {"name": "StarRow", "components": [{"type": "starsRecords"}], "children": [
      {"name": "S0", "active": false}, {"name": "S1", "active": false}, {"name": "S2", "active": false},
      {"name": "S3", "active": false}, {"name": "S4", "active": false},
      {"name": "Coins", "children": [{"name": "Text", "components": [{"type": "Text", "text": "+0"}]}]}]}]},
  {"name": "Flow", "components": [{"type": "ScenesControls"}]}]})";

struct WinResult {
    int stars;
    int starsShown;
    std::string coinText;
};

// Opens the win window of `scene` after `seconds` on the level clock for `boxes` boxes.
WinResult winLevel(Harness& h, const std::string& scene, float seconds, int boxes) {
    h.loadString(kWinWindow, scene);
    h.step();
    // Both inputs are written after the load and while the window is still inactive, because the
    // rating is made when the window opens. 60 s and 20 boxes then give 3 s a box.
    BoxesCount::StartCountBoxes = boxes;
    CameraControl::TimeLevel = seconds;
    cc::test::objectAt(h.engine(), "Win").setActive(true);
    h.step();
    GameObject& row = h.obj("Win/StarRow");
    // The Coins child is active too, so one is taken off the row's active children to leave only
    // stars. Child 5 is that Coins object, and its first child holds the text.
    return {starsRecords::rateStar, activeChildren(row) - 1,
            row.child(5)->child(0)->getComponent<Text>()->getText()};
}

// The real rig: the level clock on its camera, the rating on the win
// window's star row, and the lose window's pause and resume panel.
std::string rigWithResult(int red) { return cc::test::rigLevel(red); }

GameObject& rigObject(Harness& h, const std::string& path) {
    return cc::test::objectAt(h.engine(), "StandardLevel/" + path);
}

// A fatal assertion leaves only the function it stands in, so after a timeout the calling test
// still runs on. The limit counts frames, not game time, so it also ends a wait while the time
// scale is 0.
void stepUntil(Harness& h, const std::function<bool()>& done, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames && !done(); ++i) h.step();
    ASSERT_TRUE(done()) << "gave up after " << maxFrames << " frames";
}

}  // namespace

TEST(Rating, StarsBySecondsPerBoxWithTheLaterBandWinningAtSharedBounds) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float points;
        int stars;
    };
    // Each bound is tested on the value and just past it: 1.5 and 2.0 both give 4 stars, 5.0 still
    // gives 3 and 10.0 still gives 2. Infinity lands in the last band. NaN fails every ordered
    // comparison, so it fits no band and gives 0.
    for (const Case& c : {Case{0.0f, 5}, Case{1.49f, 5}, Case{1.5f, 4}, Case{1.75f, 4}, Case{2.0f, 4},
                          Case{2.01f, 3}, Case{3.0f, 3}, Case{5.0f, 3}, Case{5.01f, 2}, Case{10.0f, 2},
                          Case{10.01f, 1}, Case{500.0f, 1}, Case{inf, 1},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(starsForSecondsPerBox(c.points), c.stars);
    }
}

TEST(Rating, TheWinWindowShowsTheStarsPaysOneCoinPerStarAndUnlocksAfterTheNewestLevel) {
    struct Case {
        float seconds;
        int boxes;
        int stars;
    };
    // 20 boxes: 60 s is 3 s a box, 40 s exactly 2, 200 s exactly 10, 20 s exactly 1 ... 30 s exactly 1.5.
    for (const Case& c : {Case{60, 20, 3}, Case{40, 20, 4}, Case{200, 20, 2}, Case{30, 20, 4}, Case{100, 20, 3},
                          Case{20, 20, 5}, Case{201, 20, 1}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s for " << c.boxes << " boxes");
        // Each case needs its own harness: the unlock check below counts on CountLevelsUnlock
        // being absent at the start.
        Harness h(progressAssets());
        // Starting from 2000 shows that the stars are added to the coins: 60 s for 20 boxes ends
        // at 2003.
        h.prefs().setInt("CointsPrefs", 2000);
        const WinResult r = winLevel(h, "1", c.seconds, c.boxes);
        EXPECT_EQ(r.stars, c.stars);
        EXPECT_EQ(r.starsShown, c.stars);
        EXPECT_EQ(r.coinText, "+" + std::to_string(c.stars));
        EXPECT_EQ(starsRecords::CointsPoints, c.stars);
        EXPECT_EQ(h.prefs().getInt("CointsPrefs"), 2000 + c.stars);
        EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock"), 2) << "the missing key counts as level 1 unlocked";
        EXPECT_EQ(h.prefs().getInt("1"), c.stars);
        EXPECT_EQ(starsRecords::CurrentSceneManager.get(), "1");
    }
}

TEST(Rating, WinningAnOlderLevelPaysCoinsWithoutUnlockingOrStoringStars) {
    Harness h(progressAssets());
    h.prefs().setInt("CountLevelsUnlock", 3);
    h.prefs().setInt("CointsPrefs", 10);
    h.prefs().setInt("2", 1);
    // 18 s for 10 boxes is 1.8 s a box, so 4 stars and 10 + 4 coins. Level 2 lies below the unlock
    // count of 3, so neither the count nor its stored star changes.
    const WinResult r = winLevel(h, "2", 18, 10);
    EXPECT_EQ(r.stars, 4);
    EXPECT_EQ(h.prefs().getInt("CointsPrefs"), 14);
    EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock"), 3);
    EXPECT_EQ(h.prefs().getInt("2"), 1) << "the menu stores it when it next shows level 2";

    // Level 3 equals the unlock count, so the same time now raises the count to 4 and stores the
    // stars at once.
    const WinResult newest = winLevel(h, "3", 18, 10);
    EXPECT_EQ(newest.stars, 4);
    EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock"), 4);
    EXPECT_EQ(h.prefs().getInt("3"), 4);
}

TEST(Rating, ALevelWithoutCountedBoxesGetsOneStarOnARunningClockAndNoneOnAZeroClock) {
    Harness h(progressAssets());
    h.prefs().setInt("CointsPrefs", 100);
    h.prefs().setInt("CountLevelsUnlock", 5);
    LogCapture log;
    // 7 s over 0 boxes is infinity, which rates one star and pays one coin. The later 0 s over 0
    // boxes is NaN, which rates none, so the coins stay at 101.
    const WinResult running = winLevel(h, "2", 7, 0);
    EXPECT_EQ(running.stars, 1);
    EXPECT_TRUE(std::isinf(h.obj("Win/StarRow").getComponent<starsRecords>()->points));
    EXPECT_EQ(h.prefs().getInt("CointsPrefs"), 101);
    const WinResult zero = winLevel(h, "2", 0, 0);
    EXPECT_EQ(zero.stars, 0);
    EXPECT_EQ(zero.starsShown, 0);
    EXPECT_EQ(zero.coinText, "+0");
    EXPECT_EQ(h.prefs().getInt("CointsPrefs"), 101);
    EXPECT_TRUE(log.contains("counted no box")) << log.text();
}

TEST(MenuStars, ShowTheMoreOfStoredAndLatestStarsAndStoreTheLatest) {
    struct Case {
        const char* name;
        int stored;  // -1: no key
        const char* lastWin;
        int lastStars;
        int shown;
        int storedAfter;  // -1: no key
    };
    // The display takes the larger number, but the store takes the latest win even when it is
    // lower: 5 stored and 2 won shows 5 and leaves 2. A win on another level leaves the key alone,
    // and a rating of 0 does not create one.
    for (const Case& c : {Case{"better stored", 5, "2", 2, 5, 2}, Case{"better latest", 2, "2", 4, 4, 4},
                          Case{"other level won", 3, "1", 5, 3, 3}, Case{"nothing won", 4, "", 0, 4, 4},
                          Case{"first win shown", -1, "2", 3, 3, 3}, Case{"no stars", -1, "2", 0, 0, -1}}) {
        SCOPED_TRACE(c.name);
        Harness h(progressAssets());
        h.prefs().setInt("CountLevelsUnlock", 3);
        if (c.stored >= 0) h.prefs().setInt("2", c.stored);
        starsRecords::CurrentSceneManager = std::string(c.lastWin);
        starsRecords::rateStar = c.lastStars;
        h.load("StandartLevels");
        h.step();
        // Level buttons count from 0, so child 1 is level 2; its own child 1 is the star row.
        GameObject* stars = h.obj("Levels").child(1)->child(1);
        EXPECT_EQ(activeChildren(*stars), c.shown);
        if (c.storedAfter < 0)
            EXPECT_FALSE(h.prefs().hasKey("2"));
        else
            EXPECT_EQ(h.prefs().getInt("2"), c.storedAfter);
    }
}

TEST(MenuStars, WinningLevelOneAsTheNewestOpensLevelTwoInTheMenuWithLevelOnesStars) {
    Harness h(progressAssets());
    h.load("StandartLevels");
    h.step();
    // Level 1 has to be the newest level here, or its win would not open level 2.
    ASSERT_EQ(h.prefs().getInt("CountLevelsUnlock"), 1);
    const WinResult r = winLevel(h, "1", 40, 20);
    ASSERT_EQ(r.stars, 4);
    h.obj("Flow").getComponent<ScenesControls>()->SceneNameString("StandartLevels");
    h.step(2);
    ASSERT_EQ(h.engine().sceneName(), "StandartLevels");
    GameObject& levels = h.obj("Levels");
    // With the unlock count at 2, the buttons at index 0 and 1 respond and index 2 stays shut.
    EXPECT_TRUE(levels.child(0)->getComponent<Button>()->interactable);
    EXPECT_TRUE(levels.child(1)->getComponent<Button>()->interactable);
    EXPECT_FALSE(levels.child(2)->getComponent<Button>()->interactable);
    EXPECT_FLOAT_EQ(levels.transform().position().y, 170.0f);
    EXPECT_EQ(activeChildren(*levels.child(0)->child(1)), 4);
    EXPECT_EQ(activeChildren(*levels.child(1)->child(1)), 0);
}

TEST(LevelClock, CountsRealSecondsFromTheCameraStartIncludingPausesAndFeedsTheRating) {
    Harness h(cc::test::gameAssets());
    CameraControl::TimeLevel = 99.0f;  // left over from an earlier level
    h.prefs().setInt("CountLevelsUnlock", 1);
    h.loadString(rigWithResult(2), "1");
    h.step();
    EXPECT_FLOAT_EQ(CameraControl::TimeLevel, 0.0f);
    h.stepSeconds(2.0);
    EXPECT_FLOAT_EQ(CameraControl::TimeLevel, 2.0f);
    h.engine().setTimeScale(0.0f);  // the pause menu
    h.stepSeconds(4.0);
    EXPECT_FLOAT_EQ(CameraControl::TimeLevel, 6.0f);
    h.engine().setTimeScale(1.0f);
    ASSERT_EQ(BoxesCount::StartCountBoxes, 2);

    // Both boxes go at once: their units count out and the census opens the win window.
    for (size_t i = 0; i < 2; ++i) h.engine().destroy(rigObject(h, "allBoxes/RedBoxes").child(i)->child(1));
    GameObject* win = ButtonsControl::WinButtons.get().get();
    ASSERT_NE(win, nullptr);
    // The clock keeps running while the window opens, but 50 frames of 0.01 s add at most 0.5 s.
    // That is 6.5 s for 2 boxes, or 3.25 s a box, still inside the three-star band.
    stepUntil(h, [&] { return win->activeSelf(); }, 50);
    h.step();
    EXPECT_EQ(starsRecords::rateStar, 3) << "6 s for 2 boxes";
    EXPECT_EQ(h.prefs().getInt("1"), 3);
    EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock"), 2);
    EXPECT_EQ(activeChildren(*starsRecords::tr.get()) - 1, 3);
    EXPECT_EQ(starsRecords::CointsPointsText->getText(), "+3");
}

TEST(LoseWindow, PausesHoldsTheCannonAndOffersTheResumeOnlyAboveTenBoughtBalls) {
    for (int stock : {10, 11}) {
        SCOPED_TRACE(stock);
        Harness h(cc::test::gameAssets());
        h.prefs().setInt("PrefsBallsCountPlusInt", stock);
        h.loadString(rigWithResult(1), "1");
        GameObject& lose = rigObject(h, "Canvas/ButtonsPanel/LoseWindow");
        // The box stands out of the stream's way, so the balls run out with it still standing and
        // the loss comes about by play.
        stepUntil(h, [&] { return lose.activeSelf(); });
        EXPECT_FLOAT_EQ(h.engine().time().timeScale, 1.0f) << "not before 0.3 s of real time";
        h.stepSeconds(0.31);
        EXPECT_FLOAT_EQ(h.engine().time().timeScale, 0.0f);
        EXPECT_FALSE(rigObject(h, "Canvas/ButtonsPanel/InGameButtons").activeSelf());
        // This flag is false while the game is paused and true again after the resume.
        EXPECT_FALSE(CanvasControl::ApplicationPause);
        EXPECT_TRUE(rigObject(h, "UpdateControlHolder/UpdateControl").activeSelf());
        // The time scale is already 0, so this second delay can only pass in real time. The cannon
        // is held and the resume offer decided after it, not at the pause.
        h.stepSeconds(0.31);
        GameObject* holder = SetactiveUpdateControl::tr.get().get();
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(holder->child(0)->activeSelf());
        GameObject* resume = PlusBallsControl::ResumeWindow.get().get();
        ASSERT_NE(resume, nullptr);
        EXPECT_EQ(resume->activeSelf(), stock > 10);
    }
}

TEST(LoseWindow, ResumingWithTwentyBoughtBallsFiresAgainAfterTheWaitAndFiveShotsLeaveFifteen) {
    Harness h(cc::test::gameAssets());
    h.prefs().setInt("PrefsBallsCountPlusInt", 20);
    h.loadString(rigWithResult(1), "1");
    GameObject& lose = rigObject(h, "Canvas/ButtonsPanel/LoseWindow");
    stepUntil(h, [&] { return lose.activeSelf(); });
    // Long enough for both real-time delays of the lose window, the pause and then the offer.
    h.stepSeconds(0.7);
    GameObject* resume = PlusBallsControl::ResumeWindow.get().get();
    ASSERT_TRUE(resume && resume->activeInHierarchy());

    h.tap(std::string("StandardLevel/Canvas/ButtonsPanel/LoseWindow/Panel/ResumePanel/ResumeWindow"));
    EXPECT_FALSE(lose.activeSelf());
    EXPECT_EQ(poolBalls::BallsCount, 20);
    // The holder's wait counts scaled time, so at a scale of 0 the cannon would not come back.
    EXPECT_FLOAT_EQ(h.engine().time().timeScale, 1.0f);
    EXPECT_TRUE(rigObject(h, "Canvas/ButtonsPanel/InGameButtons").activeSelf());
    EXPECT_TRUE(CanvasControl::ApplicationPause);

    GameObject* control = SetactiveUpdateControl::tr->child(0);
    h.stepSeconds(2.4);
    EXPECT_FALSE(control->activeSelf()) << "the cannon waits 2.5 s";
    EXPECT_EQ(poolBalls::BallsCount, 20);
    h.stepSeconds(0.15);
    EXPECT_TRUE(control->activeSelf());
    // Each of these shots takes one ball from the count and one from the stored stock, so both go
    // from 20 to 15.
    stepUntil(h, [] { return poolBalls::BallsCount <= 15; });
    EXPECT_EQ(poolBalls::BallsCount, 15);
    EXPECT_EQ(h.prefs().getInt("PrefsBallsCountPlusInt"), 15);

    // The stock runs out with the boxes still standing: the next loss offers nothing.
    stepUntil(h, [&] { return lose.activeSelf(); });
    // An empty stock is below the limit of more than ten, so the panel stays hidden.
    h.stepSeconds(0.7);
    EXPECT_EQ(h.prefs().getInt("PrefsBallsCountPlusInt"), 0);
    EXPECT_FALSE(PlusBallsControl::ResumeWindow->activeSelf());
}

TEST(LoseWindow, LeavingTheLevelFromTheLoseWindowGivesTheNextSceneItsTimeBack) {
    Harness h(cc::test::gameAssets());
    h.loadString(rigWithResult(1), "1");
    GameObject& lose = rigObject(h, "Canvas/ButtonsPanel/LoseWindow");
    stepUntil(h, [&] { return lose.activeSelf(); });
    h.stepSeconds(0.7);
    // The pause must be in force before leaving, or the check in the next scene would prove
    // nothing.
    ASSERT_FLOAT_EQ(h.engine().time().timeScale, 0.0f);
    h.engine().loadScene("MainMenu");
    h.step();
    ASSERT_EQ(h.engine().sceneName(), "MainMenu");
    EXPECT_FLOAT_EQ(h.engine().time().timeScale, 1.0f);
}

TEST(LoseWindow, ResumeWithoutABallPoolIsLoggedAndLeftUndone) {
    Harness h(progressAssets());
    // 30 is above the limit for an offer, so the refusal comes from the absent pool and not from a
    // short stock.
    h.prefs().setInt("PrefsBallsCountPlusInt", 30);
    h.loadString(R"({"objects": [{"name": "Panel", "components": [{"type": "PlusBallsControl"}],
                   "children": [{"name": "ResumeWindow"}]}]})",
                 "1_Photo");
    h.step();
    // Capturing starts after the scene has loaded, so the message must come from the resume call
    // itself.
    LogCapture log;
    h.obj("Panel").getComponent<PlusBallsControl>()->ResumeGameWithPlusBonusBalls();
    EXPECT_TRUE(log.contains("no ball pool")) << log.text();
    EXPECT_EQ(poolBalls::BallsCount, 0);
    EXPECT_FALSE(poolBalls::AddBalls);
    EXPECT_EQ(PlusBallsControl::ResumeWindow.get().get(), h.obj("Panel").child(0));
}
