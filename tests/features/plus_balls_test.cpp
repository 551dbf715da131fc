// Bonus-ball pickups on the real level rig: what a hit pays and where it
// shows, once per level across reloads, balls arriving together, and the
// bonus bird that pays on every hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include <nlohmann/json.hpp>

#include "features/plus_balls.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/effects/text_mesh.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "shooting/pool_balls.h"
#include "shooting/sphere_control.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc {
namespace {

using nlohmann::json;
using test::Harness;

const char* kLevel = "28";
const char* kHudTotalRef = "/StandardLevel/Canvas/HudImages/BallsPlus/Label";
const glm::vec3 kPickupAt(8.0f, 3.0f, -8.0f);

// A rig level with four red boxes and, off the stream's way, a "ball+"
// pickup or a still bonus bird.
std::string pickupLevel(bool bonusTarget = false) {
    json level = json::parse(test::rigLevel(4));
    const json total = {{"ref", kHudTotalRef}};
    if (bonusTarget)
        level["objects"].push_back(
            {{"template", "bonus_bird"},
             {"name", "Route"},
             {"position", {kPickupAt.x, kPickupAt.y, kPickupAt.z}},
             {"overrides",
              json::array({{{"path", "#0"},
                            {"set", {{"plusBalls", {{"GetTextContBonusBalls", total}}},
                                     {"PathFollower", {{"followSpeed", 0}}}}}}})}});
    else
        level["objects"].push_back({{"template", "ball_plus"},
                                    {"name", "Pickup"},
                                    {"position", {kPickupAt.x, kPickupAt.y, kPickupAt.z}},
                                    {"set", {{"plusBalls", {{"GetTextContBonusBalls", total}}}}}});
    return level.dump();
}

void loadLevel(Harness& h, bool bonusTarget = false) {
    h.loadString(pickupLevel(bonusTarget), kLevel);
    h.stepSeconds(1.7);  // firing has started: the level's ball count is set
    // The cannon held, the count moves only by what the pickups pay.
    SetactiveUpdateControl::ActivateUpdateControlFunc(false);
    h.step();
}

// A ball thrown at the pickup from `offset` away, at 12 per second.
void throwAt(Harness& h, const glm::vec3& offset) {
    GameObject* ball = h.engine().instantiate("ball_red");
    ASSERT_NE(ball, nullptr);
    // Not fired from the cannon: thrown from here.
    ball->setActive(true);
    ball->getComponent<SphereControl>()->PoolEnable = false;
    ball->transform().setPosition(kPickupAt + offset);
    ball->getComponent<RigidBody>()->setVelocity(-glm::normalize(offset) * 12.0f);
}

// The HUD's running total, on a badge that shows only while its animation plays.
std::string hudTotal(Harness& h) {
    GameObject* badge = h.obj("StandardLevel/Canvas/HudImages").findChild("BallsPlus");
    return badge->findChild("Label")->getComponent<Text>()->text;
}

TEST(BonusBalls, APickupPaysFiveOnceAndStaysGoneWhenTheLevelIsLoadedAgain) {
    Harness h(test::gameAssets());
    h.prefs().setInt(plusBalls::kReserveKey, 12);
    loadLevel(h);
    const int before = poolBalls::BallsCount;
    ASSERT_GT(before, 50);
    throwAt(h, {0, 0, 3});
    h.stepSeconds(0.5);
    EXPECT_EQ(h.engine().find("Pickup"), nullptr);
    EXPECT_EQ(poolBalls::BallsCount, before + 5);
    EXPECT_EQ(h.prefs().getInt(plusBalls::kReserveKey), 17);
    EXPECT_TRUE(h.prefs().hasKey("28_"));
    EXPECT_EQ(hudTotal(h), "+5 balls");
    EXPECT_EQ(CanvasControl::GetTextPrefsBallsCountPlus->text, "+17");
    EXPECT_EQ(plusBalls::Payouts, 1);

    h.loadString(pickupLevel(), kLevel);
    h.step(2);
    EXPECT_EQ(h.engine().find("Pickup"), nullptr) << "the pickup came back";
    // Another level keeps its own pickup.
    h.loadString(pickupLevel(), "29");
    h.step(2);
    EXPECT_NE(h.engine().find("Pickup"), nullptr);
}

TEST(BonusBalls, TwoBallsInOneStepPayTwiceAndALaterBallInTheSameFrameNothing) {
    Harness h(test::gameAssets());
    loadLevel(h);
    // Eight physics steps a frame: the pickup, taken in one of them, is still
    // there for the rest of the frame.
    h.frameSeconds = 0.16;
    const int reserve = h.prefs().getInt(plusBalls::kReserveKey);
    const int balls = poolBalls::BallsCount;
    const int payouts = plusBalls::Payouts;
    throwAt(h, {-1.6f, 0, 0});
    throwAt(h, {1.6f, 0, 0});
    throwAt(h, {0, 0, 1.6f + 0.24f});  // one step behind the other two
    h.step();
    EXPECT_EQ(h.engine().find("Pickup"), nullptr);
    EXPECT_EQ(plusBalls::Payouts - payouts, 2);
    EXPECT_EQ(h.prefs().getInt(plusBalls::kReserveKey) - reserve, 10);
    EXPECT_EQ(poolBalls::BallsCount - balls, 10);
    EXPECT_EQ(hudTotal(h), "+10 balls");
}

TEST(BonusBalls, ABonusBirdPaysOnEveryHitShowsItsTotalAndIsGoneOnTheNextLoad) {
    Harness h(test::gameAssets());
    loadLevel(h, true);
    for (int i = 0; i < 3; ++i) {
        throwAt(h, {0, 0, 3});
        h.stepSeconds(0.6);
    }
    GameObject& bird = h.obj("Route/Bird");
    EXPECT_EQ(bird.getComponent<plusBalls>()->countPlus, 15);
    EXPECT_EQ(bird.child(plusBalls::kTextChild)->getComponent<TextMesh>()->text, "+15 balls");
    EXPECT_EQ(hudTotal(h), "+15 balls");
    EXPECT_EQ(h.prefs().getInt(plusBalls::kReserveKey), 15);
    EXPECT_TRUE(h.prefs().hasKey("28_BirdPrefsKey"));
    EXPECT_FALSE(h.prefs().hasKey("28_"));

    h.loadString(pickupLevel(true), kLevel);
    h.step(2);
    EXPECT_EQ(h.engine().find("Route/Bird"), nullptr);
}

// Levels 26 and 38 from the cannon: the label reads the right way round, left
// to right on the screen and facing the camera, all round the bird's loop.
TEST(BonusBalls, TheBonusBirdsLabelReadsTheRightWayRoundAllRoundItsLoop) {
    for (const char* level : {"26", "38"}) {
        SCOPED_TRACE(level);
        Harness h(test::gameAssets());
        h.load(level);
        h.step();
        SetactiveUpdateControl::ActivateUpdateControlFunc(false);  // the cannon held: the bird keeps flying
        h.stepSeconds(5.0);  // back at the cannon after the view of the boxes
        const Camera& eye = *Camera::main();
        GameObject* bird = nullptr;
        for (plusBalls* p : h.engine().liveBehavioursOf<plusBalls>())
            if (p->gameObject().compareTag("bird")) bird = &p->gameObject();
        ASSERT_NE(bird, nullptr);
        const GameObject& label = *bird->child(plusBalls::kTextChild);
        ASSERT_NE(label.getComponent<TextMesh>(), nullptr);
        int wrong = 0;
        float turned = 0.0f;  // how far the bird turned, as a check that the loop was flown
        const glm::quat first = bird->transform().rotation();
        for (int i = 0; i < 80; ++i) {
            h.stepSeconds(0.25);
            const Transform& t = label.transform();
            const glm::vec3 at = t.position();
            const float rightward = eye.worldToScreenPoint(at + t.right()).x - eye.worldToScreenPoint(at).x;
            const float facing = glm::dot(t.rotation() * glm::vec3(0, 0, 1), eye.transform().position() - at);
            wrong += rightward <= 0.0f || facing <= 0.0f;
            turned = std::max(turned, glm::degrees(glm::angle(bird->transform().rotation() * glm::inverse(first))));
        }
        EXPECT_GT(turned, 90.0f) << "the bird did not fly its loop";
        EXPECT_EQ(wrong, 0) << "of 80 looks";
    }
}

}  // namespace
}  // namespace cc
