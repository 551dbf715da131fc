// The firing cycle both level kinds share, run on the real rigs of both: one
// test per point where the photo pool differs from the standard pool, each
// asserting what each kind does there.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "bonuses/bonus_timer.h"
#include "photo/capture/screenshot_preview.h"
#include "photo/photo_pool.h"
#include "photo/photo_update_control.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/ball_pool.h"
#include "shooting/boxes_count.h"
#include "shooting/level_fixture.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {

struct PoolCase {
    const char* name;
    std::string (*level)(int boxes);
    const BallPoolKind* kind;
    const char* rig;  // the rig's root object
    std::function<BallPool*()> pool;
    friend void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }
};

std::string standardLevel(int boxes) { return cc::test::rigLevel(boxes); }

const PoolCase kStandard{"standard", &standardLevel, &poolBalls::kKind, "StandardLevel",
                         [] { return static_cast<BallPool*>(poolBalls::GetPoolBalls.get().get()); }};
const PoolCase kPhoto{"photo", &cc::test::photoRigLevel, &PoolBallsPhotoLevel::kKind, "PhotoLevel",
                      [] { return static_cast<BallPool*>(PoolBallsPhotoLevel::GetPoolBallsPhotoLevel.get().get()); }};

class PoolKinds : public ::testing::TestWithParam<PoolCase> {
protected:
    const PoolCase& c() const { return GetParam(); }
    const BallPoolKind& kind() const { return *GetParam().kind; }
    int balls() const { return kind().BallsCount->get(); }
    bool photo() const { return GetParam().kind == &PoolBallsPhotoLevel::kKind; }
    // Asked at a player's first photo level, the question would stop the game.
    void answerPictureQuestion() { h.prefs().setString(kUserPhotoTextureKey, "yes"); }
    // Loads the kind's rig with `boxes` boxes and steps past the settle into the stream.
    void start(int boxes) {
        answerPictureQuestion();
        h.loadString(c().level(boxes), photo() ? "3_Photo" : "3");
        h.stepSeconds(1.6);
        ASSERT_TRUE(kind().StartBalls->get());
        ASSERT_NE(c().pool(), nullptr);
    }
    void stepUntilLaunches(int n, int maxFrames = 20000) {
        const int target = c().pool()->launched() + n;
        for (int i = 0; i < maxFrames && c().pool()->launched() < target; ++i) h.step();
    }
    GameObject& rig(const std::string& path) { return h.obj(std::string(c().rig) + "/" + path); }
    GameObject* hudImage(size_t i) { return ImagesControl::tr.get()->child(i); }
    GameObject* driver() { return kind().updateControl->tr->get()->child(0); }
    // Every box of the level goes, as a ball would take it.
    void destroyAllBoxes() {
        GameObject& root = rig(photo() ? "allBoxes_PhotoLevel/PhotoBoxes" : "allBoxes/RedBoxes");
        for (size_t i = 0; i < root.childCount(); ++i) h.engine().destroy(root.child(i)->child(0));
        h.step(3);
    }

    Harness h{cc::test::gameAssets()};
};

}  // namespace

TEST_P(PoolKinds, SevenBoxesGiveTheBudgetOfTheKind) {
    start(7);
    EXPECT_EQ(balls(), photo() ? 63 : 105);
    EXPECT_EQ(kind().BallsCountForText->get(), balls());
    EXPECT_EQ(kind().ballsPerBox, photo() ? 9 : 15);
}

// The HUD count turns to its warning colour below half the starting balls (63 / 2 = 31 in a photo level).
TEST_P(PoolKinds, TheCountTakesItsWarningColourBelowHalfTheStartingBalls) {
    start(7);
    *kind().BallsCountBool = false;  // the count stays where the test puts it
    const int half = kind().BallsCountForText->get() / 2;
    Animator& canvas = *AnimatorCanvasControl::AnimCanvas.get();
    *kind().BallsCount = half;
    h.stepSeconds(1.2);
    EXPECT_EQ(canvas.currentStateName(1), "normal");
    *kind().BallsCount = half - 1;
    h.stepSeconds(1.2);
    EXPECT_EQ(canvas.currentStateName(1), "low");
}

// Standard: the ball comes from the group of the colour drawn; photo: from its one group, whatever is drawn.
TEST_P(PoolKinds, TheBallComesFromTheColoursGroupOrFromTheOneGroup) {
    answerPictureQuestion();
    h.loadString(photo() ? cc::test::photoRigLevel(3) : cc::test::rigLevel(1, 1, 1), photo() ? "3_Photo" : "3");
    h.stepSeconds(1.6);
    for (int colour : {1, 2, 0}) {
        poolBalls::arrayColors = colour;
        GameObject* group = photo() ? PoolBallsPhotoLevel::GetPoolBallsPhotoLevel->BallsPooling.get()
                                    : poolBalls::GetPoolBalls->ball[static_cast<size_t>(colour)].get();
        const int index = photo() ? PoolBallsPhotoLevel::GetPoolBallsPhotoLevel->currIndex
                                  : poolBalls::GetPoolBalls->currentIndex;
        group->child(static_cast<size_t>(index))->setActive(false);
        stepUntilLaunches(1);
        EXPECT_TRUE(group->child(static_cast<size_t>(index))->activeSelf()) << "colour " << colour;
    }
}

TEST_P(PoolKinds, TheCycleIsTheRateAndTheKindsSecondWait) {
    start(20);
    *kind().BallsCountBool = false;  // free shots: the budget does not end the count
    stepUntilLaunches(1);
    const double first = h.engine().time().time;
    stepUntilLaunches(100);
    const double cycle = (h.engine().time().time - first) / 100;
    // Standard: 0.21 s and 0.008 s; photo: 0.21 s and one frame (0.01 s here).
    EXPECT_NEAR(cycle, photo() ? 0.22 : 0.218, 0.0006);
}

TEST_P(PoolKinds, TheStandardStepClampsTheCountEveryStepThePhotoStepOnlyAtALaunch) {
    start(3);
    stepUntilLaunches(1);
    *kind().BallsCount = -5;
    h.step(2);  // one physics step, no launch due yet
    EXPECT_EQ(balls(), photo() ? -5 : 0);
    stepUntilLaunches(1);
    EXPECT_EQ(balls(), 0) << "a launch clamps in both";
}

TEST_P(PoolKinds, ALostLevelThatIsClearedWinsOnlyInTheStandardKind) {
    start(2);
    if (kind().Loose) *kind().Loose = true;
    destroyAllBoxes();
    stepUntilLaunches(2);
    // The win step stops the driving; a photo level still lost does not take it.
    EXPECT_EQ(driver()->activeSelf(), kind().Loose != nullptr);
}

TEST_P(PoolKinds, TheWinStepOfEachKind) {
    h.prefs().setInt("PrefsBallsCountPlusInt", 40);
    start(2);
    *kind().AddBalls = true;
    hudImage(0)->setActive(true);  // a bonus timer showing
    destroyAllBoxes();
    stepUntilLaunches(1);
    EXPECT_FALSE(driver()->activeSelf());
    EXPECT_FALSE(kind().shotStart->get());
    // The standard win stores what is left and clears its update flag ...
    EXPECT_EQ(SetactiveUpdateControl::UpdateEnableBool.get(), photo());
    EXPECT_EQ(h.prefs().getInt("PrefsBallsCountPlusInt"), balls());
    // ... the photo win hides the bonus timer, the sounds and the bonus buttons.
    EXPECT_EQ(hudImage(0)->activeSelf(), !photo());
    EXPECT_EQ(AudioControl::trEnableSounds->activeSelf(), !photo());
    EXPECT_EQ(ButtonsControl::BonusButtons->activeSelf(), !photo());
}

TEST_P(PoolKinds, TheLossComesOnTheLaunchOfTheLastBallAndShowsTheKindsImage) {
    start(2);
    hudImage(0)->setActive(true);
    *kind().BallsCount = 2;
    stepUntilLaunches(1);
    EXPECT_EQ(balls(), 1);
    EXPECT_FALSE(ButtonsControl::LooseButtons->activeSelf());
    stepUntilLaunches(1);
    // The same step: the last ball is gone and the level is lost, never below 0.
    EXPECT_EQ(balls(), 0);
    EXPECT_TRUE(ButtonsControl::LooseButtons->activeSelf());
    EXPECT_FALSE(AudioControl::trEnableSounds->activeSelf());
    EXPECT_EQ(rig("Canvas/ButtonsPanel/LoseWindow/Panel/BallsLeft").getComponent<Text>()->getText(), "0");
    EXPECT_EQ(hudImage(2)->activeSelf(), !photo());
    EXPECT_EQ(hudImage(3)->activeSelf(), photo());
    EXPECT_EQ(hudImage(0)->activeSelf(), !photo());
    EXPECT_EQ(ButtonsControl::BonusButtons->activeSelf(), !photo());
    EXPECT_EQ(kind().Loose && kind().Loose->get(), photo());
    h.stepSeconds(1.0);
    EXPECT_EQ(balls(), 0);
}

TEST_P(PoolKinds, TheResumeHidesTheKindsLostImagesAndALevelWonAfterItStopsFiring) {
    h.prefs().setInt("PrefsBallsCountPlusInt", 30);
    start(2);
    *kind().BallsCount = 1;
    GameObject& lose = *ButtonsControl::LooseButtons.get();
    for (int i = 0; i < 2000 && !lose.activeSelf(); ++i) h.step();
    hudImage(2)->setActive(true);
    hudImage(3)->setActive(true);
    h.stepSeconds(0.7);
    h.tap(std::string(c().rig) + "/Canvas/ButtonsPanel/LoseWindow/Panel/ResumePanel/ResumeWindow");
    EXPECT_FALSE(lose.activeSelf());
    EXPECT_EQ(balls(), 30);
    EXPECT_FALSE(hudImage(2)->activeSelf());
    EXPECT_EQ(hudImage(3)->activeSelf(), !photo());
    EXPECT_FALSE(kind().Loose && kind().Loose->get()) << "resumed, the level is no longer lost";

    // Firing goes on after the wait, with the bought balls.
    h.stepSeconds(3.0);
    EXPECT_LT(balls(), 30);
    // Cleared now, the level is won like any other: firing stops, and the photo
    // level's bonus buttons go.
    ButtonsControl::BonusButtons->setActive(true);
    destroyAllBoxes();
    stepUntilLaunches(1);
    EXPECT_FALSE(driver()->activeSelf());
    const int left = balls();
    h.stepSeconds(1.0);
    EXPECT_EQ(balls(), left);
    EXPECT_EQ(ButtonsControl::BonusButtons->activeSelf(), !photo());
}

TEST_P(PoolKinds, TheHolderBringsTheDrivingBackTwoAndAHalfScaledSecondsAfterTheCall) {
    start(2);
    switchUpdateControl(*kind().updateControl, false);
    UpdateControlHolder* holder = kind().updateControl->tr->get()->getComponent<UpdateControlHolder>();
    ASSERT_NE(holder, nullptr);
    holder->ActivateUpdateControlFuncTimeWait();
    h.engine().setTimeScale(0.0f);
    h.stepSeconds(3.0);  // a pause does not count
    h.engine().setTimeScale(1.0f);
    h.stepSeconds(2.45);
    EXPECT_FALSE(driver()->activeSelf());
    h.stepSeconds(0.1);
    EXPECT_TRUE(driver()->activeSelf());
}

TEST_P(PoolKinds, OnlyTheStandardDriverHasFrameWork) {
    start(2);
    // A fire-rate bonus that ran out: the standard pool's frame work puts the rate back.
    TimerControl::timer = 0;
    *kind().BallsFrequency = BallPool::kFastFrequency;
    h.step();
    EXPECT_FLOAT_EQ(kind().BallsFrequency->get(),
                    photo() ? BallPool::kFastFrequency : BallPool::kNormalFrequency);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PoolKinds, ::testing::Values(kStandard, kPhoto),
                         [](const auto& info) { return std::string(info.param.name); });
