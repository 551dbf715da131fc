// The bonus panel of a photo level as built, pressed through the touch list: each button spends
// the shared stock and does its photo thing; the photo menu's present and a ball+ pickup too.
#include <gtest/gtest.h>

#include <string>

#include "bonuses/animator_boxes.h"
#include "bonuses/bomb_bonus.h"
#include "bonuses/bonus_stock.h"
#include "bonuses/bonus_timer.h"
#include "features/plus_balls.h"
#include "features/walking_cannon_control.h"
#include "photo/capture/screenshot_preview.h"
#include "photo/photo_pool.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "shooting/cannon_ball_control.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {

// Ends in a slash so that a button's name can be appended directly.
constexpr const char* kPanel = "PhotoLevel/Canvas/ButtonsPanel/BonusButtons/Panel/";

// Each test gets its own harness and calls start before press, since the buttons exist only once a
// level is loaded. The bonus state the tests read is mostly static, so it is reached through the
// class names and not through the harness.
class PhotoPanel : public ::testing::Test {
protected:
    // Loads a photo level with two units of each kind and steps into the stream.
    void start(const std::string& scene) {
        // Otherwise the level would open its question window, which stops game time.
        h.prefs().setString(kUserPhotoTextureKey, "yes");  // the picture question answered before
        // Starting from two, a stock of one after a press shows that exactly one unit was spent.
        for (const char* key : {"ButtonBomb", "ButtonFrequencyBalls", "ButtonLaser", "ButtonStopMovingObjects",
                                "CannonWalkButton"})
            h.prefs().setInt(key, 2);
        h.load(scene);
        h.stepSeconds(2.2);
        // A fatal assertion returns from this helper only; the test body that called it carries
        // on.
        ASSERT_TRUE(PoolBallsPhotoLevel::StartBallsPhotoLevel.get());
    }
    void press(const std::string& key) {
        // Looked up before the tap, so a missing or hidden button is reported by name instead of
        // as a bonus that did nothing.
        GameObject* button = h.engine().find(kPanel + key);
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->activeInHierarchy()) << key;
        h.tap(kPanel + key);
        // One frame lets the tap be handled before the caller reads the result.
        h.step();
    }
    Harness h{cc::test::gameAssets()};
};

}  // namespace

TEST_F(PhotoPanel, ThePanelHasNoColourBonusesAndTheWalkingCannonWhereItsSwitchLooks) {
    start("3_Photo");
    GameObject& panel = h.obj("PhotoLevel/Canvas/ButtonsPanel/BonusButtons/Panel");
    EXPECT_EQ(panel.findChild("DestructOneColor"), nullptr);
    EXPECT_EQ(panel.findChild("ButtonDestructAllBoxes"), nullptr);
    // The static handle must point at this panel's own button, not merely at some object.
    EXPECT_EQ(SetActiveBonusButtons_PhotoLevel::ButtonCannonWallked.get().get(), panel.findChild("CannonWalkButton"));
}

TEST_F(PhotoPanel, FastFireSpendsAUnitAndRunsThePhotoPoolFastAndFreeUntilTheTimerEnds) {
    start("3_Photo");
    press("ButtonFrequencyBalls");
    EXPECT_EQ(readStock("ButtonFrequencyBalls"), 1);
    // A smaller value means faster fire: 0.05 during the bonus and 0.21 once it ends. While
    // BallsCountBool is false, launches are not taken from the pool.
    EXPECT_FLOAT_EQ(PoolBallsPhotoLevel::BallsFrequency, 0.05f);
    EXPECT_FALSE(PoolBallsPhotoLevel::BallsCountBool);
    // Kept for two comparisons: the count must equal it during the bonus and be below it after
    // normal fire resumes.
    const int balls = PoolBallsPhotoLevel::BallsCountPhotoLevel;
    h.stepSeconds(2);
    EXPECT_EQ(PoolBallsPhotoLevel::BallsCountPhotoLevel, balls) << "fast fire spends no balls";
    // Together with the wait above this is 17 seconds after the press, past the end of the timer.
    h.stepSeconds(15);
    EXPECT_FLOAT_EQ(PoolBallsPhotoLevel::BallsFrequency, 0.21f);
    EXPECT_TRUE(PoolBallsPhotoLevel::BallsCountBool);
    // The HUD's count follows the balls again.
    h.stepSeconds(2.5);
    Text* counter = CanvasControl::GetTextBallsCount.get().get();
    ASSERT_NE(counter, nullptr);
    EXPECT_LT(PoolBallsPhotoLevel::BallsCountPhotoLevel, balls);
    // The text may trail the pool by a few balls while the stream runs, so a difference of up to 6
    // is accepted.
    EXPECT_NEAR(std::stoi(counter->getText()), PoolBallsPhotoLevel::BallsCountPhotoLevel, 6);
}

TEST_F(PhotoPanel, TheLaserSpendsAUnitAndBurnsThroughPhotoBoxesUntilTheTimerEnds) {
    start("3_Photo");
    // Taken before the press, so the final comparison covers the whole time the beam was on.
    const int boxes = BoxesCount::_BoxesCount;
    press("ButtonLaser");
    EXPECT_EQ(readStock("ButtonLaser"), 1);
    h.stepSeconds(1);
    GameObject* beam = CannonBallControl::LaserCannon.get().get();
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->activeInHierarchy());
    h.stepSeconds(15);
    EXPECT_FALSE(beam->activeInHierarchy());
    EXPECT_LT(BoxesCount::_BoxesCount, boxes);
}

TEST_F(PhotoPanel, TheBombSpendsAUnitHoldsThePhotoStreamAndItsBlastTakesPhotoBoxes) {
    start("3_Photo");
    press("ButtonBomb");
    EXPECT_EQ(readStock("ButtonBomb"), 1);
    EXPECT_TRUE(ShotBonus_PhotoLevel::StartBonusShot);
    // The countdown holds the stream, so the balls in the air have landed when the bomb flies.
    h.stepSeconds(2.9);
    // Counted after the wait, so boxes knocked out by the last balls are not credited to the
    // blast.
    const int beforeBlast = BoxesCount::_BoxesCount;
    BonusBomb_PhotoLevel* bomb = nullptr;
    // The bomb exists only once it is thrown, so this looks for a live one each frame and gives up
    // after 300.
    for (int i = 0; i < 300 && !bomb; ++i) {
        h.step();
        auto live = h.engine().liveBehavioursOf<BonusBomb_PhotoLevel>();
        if (!live.empty()) bomb = live.front();
    }
    ASSERT_NE(bomb, nullptr) << "the launcher threw its photo bomb";
    // Held by handle because the blast may be destroyed while the loop below steps; the loop ends
    // when it is active or gone.
    Handle<GameObject> blast(bomb->gameObject().child(0));
    for (int i = 0; i < 300 && blast.get() && !blast->activeSelf(); ++i) h.step();
    h.stepSeconds(0.2);
    // At least three boxes must go: from 30, for example, 27 or fewer may remain.
    EXPECT_LE(BoxesCount::_BoxesCount, beforeBlast - 3) << "the blast took a handful of the wall";
}

TEST_F(PhotoPanel, TheFreezeSpendsAUnitOnMovingBoxesAndEndsWithTheTimer) {
    start("7_Photo");
    // The freeze needs boxes that move; without any in this level the checks below would prove
    // little.
    ASSERT_GT(AnimatorBoxesControl::clampedCount(), 0);
    press("ButtonStopMovingObjects");
    h.stepSeconds(0.5);
    EXPECT_EQ(readStock("ButtonStopMovingObjects"), 1);
    EXPECT_TRUE(AnimatorBoxesControl::StopAnim);
    EXPECT_TRUE(TimerControl_PhotoLevel::TimerActive);
    // Far enough past the press for the timer to run out, which must clear both flags.
    h.stepSeconds(16);
    EXPECT_FALSE(AnimatorBoxesControl::StopAnim) << "the boxes move again";
    EXPECT_FALSE(TimerControl_PhotoLevel::TimerActive);
}

TEST_F(PhotoPanel, TheWalkingCannonComesWithThePhotoDriveButtons) {
    start("3_Photo");
    press("CannonWalkButton");
    h.stepSeconds(1);
    EXPECT_NE(WalkingCannonControl::tr.get().get(), nullptr);
    GameObject* drive = ButtonsControl::CannonWalkWheelButtons_PhotoLevel.get().get();
    ASSERT_NE(drive, nullptr);
    // The name shows that the handle leads to the photo level's drive buttons and not to another
    // object.
    EXPECT_EQ(drive->name(), "DriveButtons");
    EXPECT_TRUE(drive->activeSelf());
}

TEST_F(PhotoPanel, ABallPlusPickupPaysThePhotoPool) {
    start("3_Photo");
    // Just ahead of the firing point, where the next ball passes.
    GameObject& point = *CannonBallControl::PointPoolSpheres.get();
    // Three units along the firing direction puts the pickup in the path of the balls.
    const glm::vec3 ahead = point.transform().position() + point.transform().forward() * 3.0f;
    GameObject* pickup = h.engine().instantiate("ball_plus_photo", ahead, glm::quat(1, 0, 0, 0));
    ASSERT_NE(pickup, nullptr);
    // The raw pointer is no longer usable once the pickup is destroyed, while the handle then
    // reads as null, which ends the loop.
    Handle<GameObject> alive(pickup);
    const int balls = PoolBallsPhotoLevel::BallsCountPhotoLevel;
    for (int i = 0; i < 200 && alive.get(); ++i) h.step();
    EXPECT_EQ(alive.get(), nullptr) << "a ball took the pickup";
    // Three paid, less the few launched meanwhile.
    EXPECT_GE(PoolBallsPhotoLevel::BallsCountPhotoLevel, balls + 3 - 10);
    // The pool check above is loose because up to ten launches may be mixed in: from 100 balls, 93
    // would pass. This one pins the payment to exactly three.
    EXPECT_EQ(PlusBallsPhotoLevel::PaidBalls, 3);
}

TEST(PhotoMenuPresent, ShowsItsTimeOnItsOwnChildren) {
    Harness h(cc::test::gameAssets());
    h.load("MenuPhotoLevels");
    h.stepSeconds(2.5);
    GameObject& present = h.obj("Canvas/Present");
    const std::string minutes = present.findChild("Minutes")->getComponent<Text>()->getText();
    const std::string seconds = present.findChild("Seconds")->getComponent<Text>()->getText();
    EXPECT_EQ(minutes, "59");
    // Two characters even for a single digit, so 7 has to be shown as 07.
    EXPECT_EQ(seconds.size(), 2u);
    // After 2.5 seconds the minutes still read 59, so only the seconds can show that time is
    // passing.
    EXPECT_LT(std::stoi(seconds), 59) << "the countdown runs";
    EXPECT_EQ(present.findChild("Caption")->getComponent<Text>()->getText(), "PRESENT");
}
