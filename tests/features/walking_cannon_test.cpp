// The walking cannon on the real rig: its intro, aiming, driving and creation.
#include <gtest/gtest.h>

#include <cmath>

#include "bonuses/bomb_bonus.h"
#include "features/moved_walking_cannon.h"
#include "features/walking_cannon_control.h"
#include "features/walking_cannon_drive.h"
#include "features/walking_cannon_spawn.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "presentation/camera_effects.h"
#include "presentation/canvas_control.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/level_fixture.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// The common part of the path to the drive buttons; hold and release add the button's name to it.
constexpr const char* kWheels = "StandardLevel/Canvas/ButtonsPanel/WalkWheelGroup/DriveButtons/Wheels";

class WalkingCannon : public ::testing::Test {
protected:
    WalkingCannon() : h(gameAssets()) {}

    // A level whose start creates the walking cannon, as after it was chosen.
    void start() {
        // Set before the load, because the level's start acts on it. Tests that want the cannon to
        // come in another way load the level themselves.
        ChooseCannonWalking::CannonWallkingChooseBool = true;
        h.loadString(rigLevel(20), "1");
        h.step();
    }
    // These look the component up at each call, so they stay right when a test calls start again
    // and the level is built anew.
    MovedWalkingCannon& aim() { return *MovedWalkingCannon::tr->getComponent<MovedWalkingCannon>(); }
    poolBalls& pool() { return *poolBalls::GetPoolBalls.get(); }
    GameObject& body() { return *WalkingCannonControl::Body.get(); }
    int walkingCannons() { return static_cast<int>(h.engine().findAllWithTag("WallkingCannon").size()) / 2; }
    glm::vec2 centre() { return {640, 360}; }
    // A swipe through the touch list: finger down, `frames` moves, held there.
    void swipe(int finger, glm::vec2 by, int frames) {
        // The distance is split evenly: 300 pixels in 10 frames is 30 a frame, with a step after
        // each so that the game sees a movement and not a jump. The finger is lifted at the end,
        // and one more step lets that be noticed.
        glm::vec2 p = centre();
        h.touchDown(finger, p);
        h.step();
        for (int i = 0; i < frames; ++i) {
            p += by / static_cast<float>(frames);
            h.touchMove(finger, p);
            h.step();
        }
        h.touchUp(finger, p);
        h.step();
    }
    // Neither this nor release steps the engine, so the caller must do so before the change
    // counts. The finger has to be a number no other touch is using.
    void hold(const char* button, int finger) { h.touchDown(finger, h.screenPointOf(std::string(kWheels) + "/" + button)); }
    void release(const char* button, int finger) {
        h.touchUp(finger, h.screenPointOf(std::string(kWheels) + "/" + button));
    }

    Harness h;
};

// The angle on the ground, with height left out: 0 along +z and 90 along +x. It wraps at 180
// degrees, so a difference of two bearings has to be brought back into range before it is
// compared.
float bearing(const glm::vec3& from, const glm::vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

TEST_F(WalkingCannon, TheIntroCirclesTheCameraThenHandsBackTheControlsAndThenTheFiring) {
    start();
    const double t0 = h.engine().time().time;  // the intro starts with the first frame
    auto until = [&](double s) { h.stepSeconds(t0 + s - h.engine().time().time); };
    ASSERT_NE(WalkingCannonControl::tr.get(), nullptr);
    // The balls leave from its muzzle, and so do the bonus bomb and the one-colour ball.
    EXPECT_EQ(CannonBallControl::PointPoolSpheres->parent(), WalkingCannonControl::Cannon->child(4));
    EXPECT_EQ(ShotBonus::level()->gameObject().parent(), WalkingCannonControl::Cannon->child(4));
    EXPECT_LT(glm::length(ShotBonus::level()->transform().position() -
                          CannonBallControl::PointPoolSpheres->transform().position()),
              0.001f);
    EXPECT_FALSE(pool().enabled());
    h.stepSeconds(0.3);
    GameObject* point = RotateEffectsCamera::pointCamCannon.get().get();
    ASSERT_EQ(point->parent(), WalkingCannonControl::Cannon->child(5));
    const glm::vec3 pivot = WalkingCannonControl::tr->child(0)->transform().position();
    const float before = bearing(pivot, point->transform().position());
    // Half a second at 120 degrees a second is 60. The remainder handles the wrap: from 170 to
    // -130 the plain difference is -300, which becomes 60. The absolute value leaves the direction
    // of the circling open.
    h.stepSeconds(0.5);
    const float turned = std::remainder(bearing(pivot, point->transform().position()) - before, 360.0f);
    EXPECT_NEAR(std::fabs(turned), 60.0f, 6.0f) << "120 degrees a second";

    // Seconds 1 to 3: swipes do nothing and the canvas takes no touches.
    h.stepSeconds(0.5);
    EXPECT_FALSE(MovedWalkingCannon::WorkTouch);
    EXPECT_FALSE(CanvasControl::GetImage->raycastTarget);
    EXPECT_FALSE(SetactiveUpdateControl::UpdateEnableBool);
    // The same swipe is made twice. Here it must leave the yaw exactly as it was, and after second
    // 4 it must turn the cannon by more than 10 degrees, which shows that the first one was long
    // enough to count.
    const float yaw = aim().YRotation;
    swipe(0, {300, 0}, 10);
    EXPECT_EQ(aim().YRotation, yaw);
    until(3.05);
    EXPECT_FALSE(WalkingCannonControl::RotateAroundCannon);
    EXPECT_TRUE(MovedWalkingCannon::WorkTouch);
    EXPECT_TRUE(CanvasControl::GetImage->raycastTarget);
    // Firing only from second 4.
    until(3.95);
    EXPECT_FALSE(pool().enabled());
    until(4.05);
    EXPECT_TRUE(pool().enabled());
    EXPECT_TRUE(SetactiveUpdateControl::UpdateEnableBool);
    swipe(0, {300, 0}, 10);
    EXPECT_GT(aim().YRotation, yaw + 10.0f);
}

// Each case starts the level again, so the second does not begin at the limit the first one
// reached. A single move of 500 pixels overshoots; one of the two steps after it applies the move
// and the other brings the pitch back. The comparison can be exact because the result is the limit
// itself.
TEST_F(WalkingCannon, APitchSwipePastEitherEndIsClampedAtTheNextStep) {
    struct Case {
        float dy;
        float limit;
    };
    for (const Case c : {Case{-2000, MovedWalkingCannon::kMaxPitch}, Case{2000, MovedWalkingCannon::kMinPitch}}) {
        SCOPED_TRACE(c.dy);
        start();
        h.stepSeconds(4.2);
        h.touchDown(0, centre());
        h.step();
        h.touchMove(0, centre() + glm::vec2(0, c.dy / 4));
        h.step(2);
        EXPECT_EQ(aim().XRotation, c.limit);
        h.touchUp(0, centre());
        h.step();
    }
}

// Only both buttons together block steering; either one alone must leave it working. The buttons
// use fingers 1 and 2, so the swiping finger keeps its place in the touch list.
TEST_F(WalkingCannon, WithBothDriveButtonsHeldSwipesDoNotSteer) {
    start();
    h.stepSeconds(4.2);
    h.step(20);  // the wheels show with the bonus panel
    struct Case {
        bool forward, back;
        bool steers;
    };
    for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}}) {
        SCOPED_TRACE(::testing::Message() << c.forward << c.back);
        // The swiping finger goes down first: it is touch 0.
        h.touchDown(0, centre());
        h.step();
        if (c.forward) hold("Forward", 1);
        if (c.back) hold("Back", 2);
        h.step();
        // Read after the buttons are down, so that only the swipe can account for a change.
        const float yaw = aim().YRotation;
        for (int i = 1; i <= 10; ++i) {
            h.touchMove(0, centre() + glm::vec2(30.0f * i, 0));
            h.step();
        }
        EXPECT_EQ(aim().YRotation != yaw, c.steers);
        h.touchUp(0, centre());
        if (c.forward) release("Forward", 1);
        if (c.back) release("Back", 2);
        h.step(2);
        // The pressed flags are shared by the whole class, so one left set would spoil the next
        // case.
        EXPECT_FALSE(TranslateWallkingCannon::PressButtonBool || TranslateBack::PressButtonBool);
    }
}

// Loads the level without the choice made in start, so the cannon can only have come from the
// button. The stock is kept in the preferences under the button's name and is compared with its
// value before the tap.
TEST_F(WalkingCannon, TheBonusPanelsButtonBringsItInForOneUnitAndThenHides) {
    h.loadString(rigLevel(20), "1");
    h.stepSeconds(0.5);
    const std::string button = "StandardLevel/Canvas/ButtonsPanel/BonusButtons/Panel/CannonWalkButton";
    const int stock = h.prefs().getInt("CannonWalkButton");
    h.tap(button);
    ASSERT_NE(WalkingCannonControl::tr.get(), nullptr);
    EXPECT_EQ(h.prefs().getInt("CannonWalkButton"), stock - 1);
    EXPECT_FALSE(h.engine().find(button)) << "the takeover hides it";
}

// The cannon is already there from start. It is asked for twice more, at once and about 2 s into
// the intro, and neither call may add tagged objects or keep the stream held past second 4.
TEST_F(WalkingCannon, ASecondCreationPlacesNothingAndLeavesTheFiringToResume) {
    start();
    InstantiateCannonWallk* spawner = InstantiateCannonWallk::tr->getComponent<InstantiateCannonWallk>();
    spawner->InstantiateCannonWallkFunk();
    h.stepSeconds(2.0);
    spawner->InstantiateCannonWallkFunk();
    h.step();
    EXPECT_EQ(h.engine().findAllWithTag("WallkingCannon").size(), 2u) << "one root and its body";
    h.stepSeconds(2.5);
    EXPECT_TRUE(pool().enabled());
    EXPECT_TRUE(SetactiveUpdateControl::UpdateEnableBool);
    EXPECT_NE(UpdateControl1::tr.get(), nullptr);
}

// Drives the cannon for much longer than either way needs, so that only a stop can explain where
// it ends up. The first leg must end between x -16.7 and -12, the second between z 60 and 100.
TEST_F(WalkingCannon, DrivingStopsAtTheFenceAndAtTheFloorsEdge) {
    start();
    h.stepSeconds(4.2);
    h.step(20);
    // Turned towards the left fence, and driven at it for long enough to pass it many times.
    aim().YRotation += 90.0f;
    // Gives the cannon time to come round to the new heading before it is driven.
    h.stepSeconds(1.0);
    hold("Forward", 1);
    h.stepSeconds(3.0);
    const glm::vec3 atFence = body().transform().position();
    EXPECT_GT(atFence.x, -17.0f + 0.3f);
    EXPECT_LT(atFence.x, -12.0f) << "it drove up to the fence";
    release("Forward", 1);
    h.step();
    // Turned away from the boxes, where no fence stands: the floor ends.
    aim().YRotation -= 90.0f;
    // Taking off the 90 degrees restores the first heading, so driving back now leads away from
    // the boxes.
    h.stepSeconds(1.0);
    hold("Back", 2);
    h.stepSeconds(12.0);
    const glm::vec3 atEdge = body().transform().position();
    EXPECT_GT(atEdge.z, 60.0f) << "it drove back";
    EXPECT_LT(atEdge.z, 100.0f) << "and stopped short of the edge";
    release("Back", 2);
    h.step();
    // Driving and being stopped must not have switched off the firing that the intro handed back.
    EXPECT_TRUE(pool().enabled());
    EXPECT_TRUE(SetactiveUpdateControl::UpdateEnableBool);
}

}  // namespace
}  // namespace cc::test
