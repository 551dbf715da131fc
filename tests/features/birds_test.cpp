// Birds: the spline bird's turns away from an obstacle, its perch with the
// ray off, a turn ending during a perch; the bird that lands on a box; the
// bird that counts hits; the birds' fire button and its cycle; data errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/bird_bonus.h"
#include "features/bird_move_to_pos.h"
#include "features/bird_random.h"
#include "features/pool_balls_birds_level.h"
#include "features/spline_bird_control.h"
#include "features/walking_cannon_control.h"
#include "features/walking_cannon_spawn.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_error.h"
#include "platform/effects/text_mesh.h"
#include "platform/physics/collider.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/physics/rigid_body.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

namespace cc {
namespace {

using test::Harness;

// A bird group whose loop starts at the origin, 3 up, heading along +X; a
// wall tagged "bird" may stand 4 ahead of it.
std::string birdScene(bool obstacle, float speed = 10.0f) {
    // The text is left without its closing brackets so that the obstacle can be appended to the
    // list. The first override shapes the loop that SplineBirdControl runs on, the second sets the
    // speed of the bird that follows it.
    std::string objects = R"({"template": "spline_bird", "name": "Group", "overrides": [
        {"path": "#1/#1", "set": {"SplinePath": {"points": [[0, 3, 0], [5, 3, 0], [10, 3, 0], [15, 3, -1],
            [15, 3, -8], [10, 3, -9], [5, 3, -9], [0, 3, -9], [-3, 3, -4]]}}},
        {"path": "#0", "set": {"PathFollower": {"followSpeed": )" +
                          std::to_string(speed) + R"(}}}]})";
    // Centred at x 4.5 and 1 wide, the box has its near face at x 4. At 6 deep it reaches 3 to
    // each side of the bird's line.
    if (obstacle)
        objects += R"(, {"name": "Obstacle", "tag": "bird", "position": [4.5, 3, 0], "scale": [1, 3, 6],
            "components": [{"type": "BoxCollider"}]})";
    return R"({"objects": [)" + objects + "]}";
}

// The control sits on the path, not on the bird, so it can still be reached after the bird is
// destroyed. follower and bodyYaw need the bird to be there.
SplineBirdControl& control(Harness& h) { return *h.obj("Group/PathGroup/Path").getComponent<SplineBirdControl>(); }
PathFollower& follower(Harness& h) { return *h.obj("Group/Bird").getComponent<PathFollower>(); }
// In degrees. A half turn may read as 180 or -180, so callers compare the absolute value.
float bodyYaw(Harness& h) { return h.obj("Group/Bird/Body").transform().localEulerAngles().y; }

// Starts a perch; the routine draws first, so it may take a few calls.
void perch(Harness& h) {
    // A call that draws no perch leaves TriggerStopBool false and is simply repeated, up to 64
    // times. A failed ASSERT returns from this helper only; the calling test runs on.
    SplineBirdControl& c = control(h);
    for (int i = 0; i < 64 && !c.TriggerStopBool; ++i) c.StartCorutRandomChangePointSplinePosition();
    ASSERT_TRUE(c.TriggerStopBool) << "no draw of 1 in 64";
}

TEST(SplineBird, AnObstacleSeenOnSeveralFramesGivesOneTurnAndOneNewDirection) {
    Harness h(test::gameAssets());
    h.loadString(birdScene(true), "birds");
    SplineBirdControl& c = control(h);
    // Two separate counts: frames on which the ray saw the obstacle, and frames on which the
    // follower's direction differed from the last one noted. Many sightings must still give one
    // change.
    int framesSeen = 0, directionChanges = 0;
    int direction = follower(h).direction();
    for (int frame = 0; frame < 700; ++frame) {
        // Each frame the ray sees the obstacle it sets BirdStartMove again.
        c.BirdStartMove = false;
        h.step();
        framesSeen += c.BirdStartMove ? 1 : 0;
        // The comma puts both steps under the if, so each change is counted once and becomes the
        // new reference.
        if (follower(h).direction() != direction) ++directionChanges, direction = follower(h).direction();
    }
    // Without at least two sightings, a single turn would prove nothing about repeated ones.
    EXPECT_GT(framesSeen, 1);
    EXPECT_EQ(directionChanges, 1);
    EXPECT_EQ(follower(h).direction(), -1);
    EXPECT_FLOAT_EQ(follower(h).followSpeed, SplineBirdControl::kTurnedSpeed);
    EXPECT_FALSE(c.BirdRotate_180);
    EXPECT_NEAR(std::fabs(bodyYaw(h)), 180.0f, 3.0f);
}

// The perch sets both the ray length and the speed to zero. The second half waits for it to end
// and checks that both come back with the values for free flight, not the ones from before.
TEST(SplineBird, DuringAPerchTheRayIsOffAndAnObstacleTurnsNothing) {
    Harness h(test::gameAssets());
    h.loadString(birdScene(false), "birds");
    h.step();
    perch(h);
    SplineBirdControl& c = control(h);
    EXPECT_EQ(c.RayDistance, 0.0f);
    EXPECT_EQ(follower(h).followSpeed, 0.0f);
    // Another bird right ahead of the perched one.
    const glm::vec3 at = h.obj("Group/Bird").transform().position() + glm::vec3(2.5f, 0, 0);
    GameObject* other = &h.engine().createObject("Other");
    other->setTag("bird");
    other->transform().setPosition(at);
    // With a collider and the "bird" tag, this object is what would turn a flying bird whose ray
    // was on.
    other->addComponent<BoxCollider>();
    h.stepSeconds(4.0);
    EXPECT_FALSE(c.BirdRotate_180);
    EXPECT_EQ(follower(h).direction(), 1);
    EXPECT_EQ(follower(h).followSpeed, 0.0f);
    // Removed before the ray returns; otherwise the bird could turn away from it and the speed
    // below would not be the free one.
    h.engine().destroy(other);
    // Flight resumes within 2 + 14 s of the start, and the ray comes back longer.
    h.stepSeconds(13.0);
    EXPECT_FLOAT_EQ(follower(h).followSpeed, SplineBirdControl::kFreeSpeed);
    EXPECT_FLOAT_EQ(c.RayDistance, SplineBirdControl::kRayAfterPerch);
    // TriggerStopBool may outlast the pause in flight, so it is checked only after this further
    // wait, 20.6 s from the start.
    h.stepSeconds(3.6);
    EXPECT_FALSE(c.TriggerStopBool);
}

TEST(SplineBird, ATurnThatEndsDuringAPerchSetsTheNewDirectionButLeavesSpeedZero) {
    Harness h(test::gameAssets());
    h.loadString(birdScene(true), "birds");
    // Steps only until the turn has begun, so that the perch below starts in the middle of it.
    for (int i = 0; i < 100 && !control(h).BirdRotate_180; ++i) h.step();
    ASSERT_TRUE(control(h).BirdRotate_180) << "the ray did not see the obstacle";
    // With the obstacle gone, no new sighting can start another turn, and the direction checked
    // below comes from this one.
    h.engine().destroy(&h.obj("Obstacle"));
    h.step();
    perch(h);
    // Long enough for the turn to end while the perch still holds. The new direction of -1 shows
    // that the turn finished, and the speed of 0 that it did not put kTurnedSpeed over the perch.
    h.stepSeconds(3.6);
    EXPECT_TRUE(control(h).TriggerStopBool);
    EXPECT_EQ(follower(h).direction(), -1);
    EXPECT_EQ(follower(h).followSpeed, 0.0f);
}

TEST(SplineBird, ABirdWhosePathIsDestroyedStaysPutWithoutACrash) {
    Harness h(test::gameAssets());
    h.loadString(birdScene(true), "birds");
    h.step(3);
    h.engine().destroy(&h.obj("Group/PathGroup"));
    h.step();
    // Taken one step after the path is gone, so movement made before that does not count against
    // the bird.
    const glm::vec3 at = h.obj("Group/Bird").transform().position();
    h.stepSeconds(5.0);
    EXPECT_EQ(h.engine().find("Group/PathGroup"), nullptr);
    EXPECT_LT(glm::distance(h.obj("Group/Bird").transform().position(), at), 1e-3f);
}

// The turn belongs to the control on the path, so it has to finish and clear BirdRotate_180 with
// no bird left to rotate. The jump, the random rotation and the perch are then started by hand, as
// each would otherwise act on the missing bird.
TEST(SplineBird, ABirdDestroyedMidTurnLeavesItsPathToRunOn) {
    Harness h(test::gameAssets());
    h.loadString(birdScene(true), "birds");
    for (int i = 0; i < 100 && !control(h).BirdRotate_180; ++i) h.step();
    ASSERT_TRUE(control(h).BirdRotate_180);
    h.engine().destroy(&h.obj("Group/Bird"));
    h.stepSeconds(4.0);
    EXPECT_FALSE(control(h).BirdRotate_180) << "the turn did not finish";
    control(h).StartCorutBirdRightAndLeftJump();
    control(h).StartRandomRotateBirdCorut();
    perch(h);
    // Longer than the 16 s limit of a perch, so its flag must be down again even without a bird.
    h.stepSeconds(20.0);
    EXPECT_FALSE(control(h).TriggerStopBool);
}

TEST(SplineBird, APathWithoutItsBirdIsADataErrorNamingTheObject) {
    Harness h(test::gameAssets());
    try {
        h.loadString(R"({"objects": [{"name": "LonelyPath", "components": [
            {"type": "SplinePath", "closed": true, "points": [[0, 0, 0], [1, 0, 0], [1, 0, 1]]},
            {"type": "SplineBirdControl"}]}]})",
                     "birds");
        // FAIL returns from the test, so the catch below is the only way to pass.
        FAIL() << "the path loaded";
    } catch (const SceneError& e) {
        const std::string message = e.what();
        // The name is looked for in its double quotes, so that the message must quote the object
        // itself.
        EXPECT_NE(message.find("\"LonelyPath\""), std::string::npos) << message;
        EXPECT_NE(message.find("no Bird"), std::string::npos) << message;
    }
}

// Both are kinematic: the walking cannon drives, the bird flies its path.
TEST(SplineBird, ABirdFlyingThroughTheWalkingCannonSpeedsUpAndRises) {
    Harness h(test::gameAssets());
    // A static flag, so it belongs to no object and can be set before the level exists.
    ChooseCannonWalking::CannonWallkingChooseBool = true;
    // The rig and a bird parked high up, its ray off (as in a perch), so that
    // it does not turn away from the cannon before it gets there.
    std::string level = test::rigLevel(20);
    // Cuts off the "]}" that closes the level so that one more object can be appended; the text
    // added below ends with a new one. rfind takes the last match and leaves the nested lists
    // alone.
    level.resize(level.rfind("]}"));
    level += R"(, {"template": "spline_bird", "name": "Group", "overrides": [
        {"path": "#1/#1", "set": {"SplinePath": {"points": [[0, 30, 0], [5, 30, 0], [10, 30, 0], [15, 30, -1],
            [15, 30, -8], [10, 30, -9], [5, 30, -9], [0, 30, -9], [-3, 30, -4]]},
            "SplineBirdControl": {"RayDistance": 0}}},
        {"path": "#0", "set": {"PathFollower": {"followSpeed": 0}}}]}]})";
    h.loadString(level, "1");
    h.stepSeconds(4.2);  // the cannon's intro
    ASSERT_NE(WalkingCannonControl::Body.get().get(), nullptr);
    // The loop now runs through the cannon's body, from 6 m to its side.
    const glm::vec3 at = WalkingCannonControl::Body->transform().position() + glm::vec3(0, 0.12f, 0);
    SplinePath& path = *h.obj("Group/PathGroup/Path").getComponent<SplinePath>();
    // Offsets from the cannon's body. The second point is the body itself, and the first lies 6 m
    // before it, so the bird starts outside and flies in. There are nine, as many as the path was
    // loaded with, so each index has a control point.
    const glm::vec3 loop[] = {{-6, 0, 0}, {0, 0, 0}, {6, 0, 0}, {9, 0, -3}, {9, 3, -8},
                              {3, 4, -10}, {-3, 4, -10}, {-9, 3, -8}, {-9, 0, -3}};
    for (size_t i = 0; i < std::size(loop); ++i) path.setControlPointWorld(i, at + loop[i]);
    // Set only now: the bird was loaded with speed 0 and must not move before the loop is in
    // place.
    follower(h).setFollowSpeed(3.0f);
    for (int i = 0; i < 300 && !control(h).IfCannonTouch; ++i) h.step();
    EXPECT_TRUE(control(h).IfCannonTouch);
    EXPECT_TRUE(control(h).BirdStartMove);
    // The contact replaces the speed of 3 set above.
    EXPECT_FLOAT_EQ(follower(h).followSpeed, SplineBirdControl::kBumpedSpeed);
}

TEST(HiddenBird, ShowsUpAfterSomeDrawsAndDrawsNoMore) {
    Harness h(test::gameAssets());
    h.loadString(R"({"objects": [{"name": "Holder", "components": [{"type": "BirdRandom", "WaitTimer": 0.5}],
        "children": [{"name": "Hidden", "active": false}]}]})",
                 "birds");
    BirdRandom& draw = *h.obj("Holder").getComponent<BirdRandom>();
    GameObject& hidden = *h.obj("Holder").child(0);
    // The draws are random, so the test waits for the outcome, with a limit that ends it if none
    // wins.
    for (int i = 0; i < 20000 && !hidden.activeSelf(); ++i) h.step();
    ASSERT_TRUE(hidden.activeSelf()) << "never shown";
    EXPECT_EQ(draw.RandomEnableStartBird, BirdRandom::kWinningDraw);
    // Hiding it by hand is what makes a later draw visible: on an object that is still active, a
    // second activation would change nothing.
    hidden.setActive(false);
    h.stepSeconds(10.0);
    EXPECT_FALSE(hidden.activeSelf()) << "a later draw showed it again";
}

// ------------------------------------------------------------------ landing on a box

// A bird 6 above and beside a box it flies to; the box stands on a floor.
std::string boxBirdScene() {
    // The floor's centre is at -0.5 and it is 1 high, so its top is at 0, where the box centred at
    // 0.5 rests. Flyer and Home share one position, so the place the bird returns to is the one it
    // left, about 10 from the box.
    return R"({"objects": [
        {"name": "Floor", "tag": "floor", "position": [0, -0.5, 0], "scale": [40, 1, 40],
         "components": [{"type": "BoxCollider"}]},
        {"name": "Box", "position": [0, 0.5, -10], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "mass": 3}]},
        {"name": "Home", "position": [-6, 6, -4]},
        {"template": "box_bird", "name": "Flyer", "position": [-6, 6, -4], "overrides": [{"path": "#0", "set": {
            "BirdMoveToPos": {"Box": {"ref": "/Box"}, "StartBirdPos": {"ref": "/Home"}, "nameBox": "Box"}}}]}]})";
}

TEST(BoxBird, TurnsBackAtOnceWhenItsBoxGoesBeforeItArrives) {
    Harness h(test::gameAssets());
    h.loadString(boxBirdScene(), "birds");
    h.stepSeconds(0.3);
    BirdMoveToPos& bird = *h.obj("Flyer/Bird").getComponent<BirdMoveToPos>();
    ASSERT_TRUE(bird.flyToPoint);
    const glm::vec3 before = h.obj("Flyer/Bird").transform().position();
    // The bird must already be away from home, or the later check that it comes nearer would have
    // nothing to measure.
    ASSERT_GT(glm::distance(before, glm::vec3(-6, 6, -4)), 0.5f) << "it did not set off";
    h.engine().destroy(&h.obj("Box"));
    h.step(2);
    EXPECT_FALSE(bird.flyToPoint);
    EXPECT_TRUE(bird.FlyAway);
    // The box went before any contact, so the return must come from its absence and not from the
    // end of a sitting.
    EXPECT_FALSE(bird.BoxTouchBool);
    // Measured after the turn back; one second later the distance has to be smaller.
    const float left = glm::distance(h.obj("Flyer/Bird").transform().position(), glm::vec3(-6, 6, -4));
    h.stepSeconds(1.0);
    EXPECT_LT(glm::distance(h.obj("Flyer/Bird").transform().position(), glm::vec3(-6, 6, -4)), left);
}

TEST(BoxBird, SitsOnItsBoxUntilStep701ThenFliesOff) {
    Harness h(test::gameAssets());
    h.loadString(boxBirdScene(), "birds");
    BirdMoveToPos& bird = *h.obj("Flyer/Bird").getComponent<BirdMoveToPos>();
    for (int i = 0; i < 400 && !bird.BoxTouchBool; ++i) h.step();
    ASSERT_TRUE(bird.BoxTouchBool) << "it never reached the box";
    // Keeps at least ten counts of sitting before 700, so the check that the bird has not moved
    // covers a real wait.
    ASSERT_LT(bird.timeBird, 690);
    const glm::vec3 sat = h.obj("Flyer/Bird").transform().position();
    while (bird.timeBird < 700) h.step();
    EXPECT_LT(glm::distance(h.obj("Flyer/Bird").transform().position(), sat), 1e-3f) << "it left before its time";
    // Carries the counter past 701, the step at which the bird leaves.
    h.stepSeconds(0.2);
    EXPECT_GT(glm::distance(h.obj("Flyer/Bird").transform().position(), sat), 1e-3f) << "it stayed on";
}

// ------------------------------------------------------------------ counting hits

TEST(CountedBird, ShowsZeroLeftOnThe15thHitAndOnEveryLaterOne) {
    Harness h(test::gameAssets());
    // Speed 0 keeps the bird hanging in one place, so each ball meets it the same way.
    h.loadString(R"({"objects": [{"template": "counted_bird", "name": "Group", "position": [0, 3, -10],
        "overrides": [{"path": "#0", "set": {"PathFollower": {"followSpeed": 0}}}]}]})",
                 "birds");
    h.step();
    GameObject& bird = h.obj("Group/Bird");
    const TextMesh& text = *bird.child(BirdBonus::kTextChild)->getComponent<TextMesh>();
    std::vector<std::string> shown;
    for (int hit = 1; hit <= 17; ++hit) {
        GameObject* ball = h.engine().instantiate("bird_ball");
        ball->setActive(true);
        ball->transform().setPosition(bird.transform().position() + glm::vec3(0, 0, 3));
        // From 3 away at 12 per second the ball arrives after about 0.25 s, inside the 0.4 s
        // stepped next.
        ball->getComponent<RigidBody>()->setVelocity({0, 0, -12});
        h.stepSeconds(0.4);
        // The ball is removed before the next one, so it cannot add a second hit to a later count.
        h.engine().destroy(ball);
        h.step();
        shown.push_back(text.text);
    }
    // Entry i holds the text after hit i + 1, so index 0 is 15 - 1 = 14.
    EXPECT_EQ(shown[0], "осталось 14");
    EXPECT_EQ(shown[13], "осталось 1");
    EXPECT_EQ(shown[14], "осталось 0");
    EXPECT_EQ(shown[15], "осталось 0");
    EXPECT_EQ(shown[16], "осталось 0");
}

// ------------------------------------------------------------------ the fire button

const char* kFireButton = "StandardLevel/Canvas/ButtonsPanel/InGameButtons/BirdFireButton";

PoolBallsBirdsLevel& firePool(Harness& h) { return *h.obj(kFireButton).getComponent<PoolBallsBirdsLevel>(); }

TEST(BirdFireButton, HeldItLaunchesOnceACycleOf0_208AndStopsAtOnceWhenLetGo) {
    Harness h(test::gameAssets(), 3);
    h.load("35");
    // Two idle seconds, room for about nine cycles of 0.208 s, must pass without a launch.
    h.stepSeconds(2.0);
    PoolBallsBirdsLevel& pool = firePool(h);
    ASSERT_EQ(pool.launched(), 0) << "it fired unpressed";
    const glm::vec2 at = h.screenPointOf(kFireButton);
    // The cycle has run idle: the first launch comes at the next physics step.
    h.touchDown(7, at);
    h.step(2);
    EXPECT_EQ(pool.launched(), 1);
    // The time is read after both steps, so it may be a little later than the launch itself. That
    // is one more reason to measure the mean from the second entry.
    std::vector<double> launches{h.engine().time().time};
    int seen = 1;
    for (int frame = 0; frame < 1000; ++frame) {
        h.step();
        // The count is polled once a frame, so each recorded time is that of the frame on which
        // the launch was first seen.
        if (pool.launched() != seen) {
            seen = pool.launched();
            launches.push_back(h.engine().time().time);
        }
    }
    ASSERT_GE(launches.size(), 40u);
    // The cycle runs on its own: the press may have come late in one.
    EXPECT_LE(launches[1] - launches[0], 0.2 + 0.008 + 0.02 + 1e-6);
    // From the third entry on, both ends of a gap lie within held cycles, so the lower limit of
    // 0.2 applies as well. The upper limit is the 0.208 cycle plus 0.02 for the steps on which
    // launches are made and seen.
    for (size_t i = 2; i < launches.size(); ++i) {
        const double gap = launches[i] - launches[i - 1];
        EXPECT_GE(gap, 0.2 - 1e-6) << "launch " << i;
        EXPECT_LE(gap, 0.2 + 0.008 + 0.02 + 1e-6) << "launch " << i;
    }
    // The first entry is left out, so n entries give n - 2 gaps: 40 launches span 38 gaps from the
    // second to the last.
    const double mean = (launches.back() - launches[1]) / static_cast<double>(launches.size() - 2);
    // Single gaps are rounded to whole steps, but the mean evens that out. The range of 0.202 to
    // 0.214 rules out a cycle of a plain 0.2 s.
    EXPECT_NEAR(mean, 0.208, 0.006);
    h.touchUp(7, at);
    h.step();
    // Read one step after the release. The second that follows has room for four more launches, so
    // one that slipped through would show.
    const int atRelease = pool.launched();
    h.stepSeconds(1.0);
    EXPECT_EQ(pool.launched(), atRelease);
}

TEST(BirdFireButton, ALevelLeftWithTheButtonHeldDoesNotFireTheNextOneUnpressed) {
    Harness h(test::gameAssets(), 3);
    h.load("35");
    h.stepSeconds(2.0);
    h.touchDown(7, h.screenPointOf(kFireButton));
    h.stepSeconds(0.5);
    // The flag is static and no touchUp is sent, so it would stay true through the next load
    // unless the level clears it.
    ASSERT_TRUE(PoolBallsBirdsLevel::PressButtonBool);
    // The same level again, so the launch counter is looked up on the newly loaded button and not
    // kept from before.
    h.load("35");
    h.stepSeconds(2.0);
    EXPECT_FALSE(PoolBallsBirdsLevel::PressButtonBool);
    EXPECT_EQ(firePool(h).launched(), 0);
}

}  // namespace
}  // namespace cc
