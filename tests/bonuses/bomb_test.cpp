// Bombs and explosions: the standing bomb's fuse and blast volume, the bomb
// bonus from its button to its blast, the pushing explosive's reach, the orbit
// points, and a bomb that goes in the middle of its fuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bonuses/bomb_bonus.h"
#include "bonuses/bonus_fixture.h"
#include "bonuses/explosion_script.h"
#include "bonuses/orbit_points.h"
#include "bonuses/standing_bomb.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs_store.h"
#include "prefs/prefs_test_support.h"
#include "presentation/announcements.h"
#include "presentation/canvas_control.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"

namespace cc::test {

// Counts the blasts a scene's explosives report through their bindings.
class BlastCounter : public Behaviour {
public:
    static inline int blasts = 0;
    void Count() { ++blasts; }
};

}  // namespace cc::test

using cc::test::BlastCounter;
CC_REGISTER_COMPONENT(BlastCounter) { t.op("Count", &BlastCounter::Count); }

namespace cc::test {
namespace {

const char* const kCount = R"([{"target": "/Counter", "component": "BlastCounter", "op": "Count"}])";

std::string floorObject() {
    return R"({"name": "Floor", "tag": "floor", "position": [0, -0.5, 0],
               "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]})";
}

// A body on the balls' layer; `active` false keeps it back for a later drop.
std::string ballObject(const std::string& name, float x, float y, float z, bool active = true) {
    return R"({"name": ")" + name + R"(", "layer": "balls", "active": )" + (active ? "true" : "false") +
           R"(, "position": [)" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) +
           R"(], "scale": [0.5, 0.5, 0.5], "components": [{"type": "SphereCollider", "radius": 0.5},
             {"type": "Rigidbody", "mass": 1}]})";
}

std::string boxUnit(const std::string& name, const std::string& tmpl, float x, float z) {
    return R"({"template": ")" + tmpl + R"(", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           ", 0.5, " + std::to_string(z) + "]}";
}

// A standing bomb on the floor at the origin, a red box and a resting ball
// inside its blast volume, a blue box outside it, a ball that falls on the
// bomb at once and a second one kept back. Without `volume` the bomb is built
// by hand with no blast volume.
std::string bombScene(bool volume) {
    const std::string bomb =
        volume ? R"({"template": "bomb", "name": "Bomb", "position": [0, 0.65, 0],
                     "set": {"bomb": {"onExplosion": )" + std::string(kCount) + "}}}"
               : R"({"name": "Bomb", "position": [0, 0.65, 0], "components": [
                     {"type": "MeshRenderer", "mesh": "sphere", "material": "BombBody"},
                     {"type": "CapsuleCollider", "radius": 0.65, "height": 1.3},
                     {"type": "bomb", "onExplosion": )" + std::string(kCount) + "}]}";
    return R"({"objects": [{"name": "Counter", "components": [{"type": "BlastCounter"}]}, )" + floorObject() + ", " +
           bomb + ", " + boxUnit("Near", "box_red", 1.8, 0) + ", " + boxUnit("Far", "box_blue", 8, 0) + ", " +
           ballObject("Resting", -1.8, 0.25, 0) + ", " + ballObject("First", 0.3, 2.2, 0) + ", " +
           ballObject("Second", -0.3, 2.2, 0.2, false) + "]}";
}

// A root object by name, active or not.
GameObject* root(Harness& h, const std::string& name) {
    for (auto& r : h.engine().roots())
        if (r->name() == name) return r.get();
    return nullptr;
}

bool boxStands(Harness& h, const std::string& unit) {
    GameObject* u = root(h, unit);
    return u && u->findChild("Box") != nullptr;
}

GameObject& updateControl(Harness& h) { return *h.obj("StandardLevel/UpdateControlHolder").child(0); }

// Steps until the first ball has lit the fuse; returns the seconds it took.
double stepUntilLit(Harness& h) {
    double t = 0;
    while (bomb::oneToch && t < 2.0) {
        h.step();
        t += h.frameSeconds;
    }
    return t;
}

// Everything in the blast volume on the boxes' layer goes and nothing else:
// the ball resting there and the box beyond it stay. A second ball on the
// fusing bomb neither adds a blast nor moves the bomb's timeline. A bomb with
// no blast volume says so and destroys nothing, yet its routine still ends.
TEST(StandingBomb, TheBlastVolumeTakesTheBoxesInsideItAndASecondBallChangesNothing) {
    struct Case {
        const char* name;
        bool volume;
        bool secondBall;
    } cases[] = {{"one ball", true, false}, {"a second ball on the fuse", true, true}, {"no blast volume", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlastCounter::blasts = 0;
        Harness h(gameAssets());
        LogCapture log;
        h.loadString(bombScene(c.volume), "bombs");
        const double lit = stepUntilLit(h);
        ASSERT_LT(lit, 1.0);
        EXPECT_FALSE(bomb::oneToch);
        EXPECT_TRUE(h.obj("Bomb").getComponent<bomb>()->fusing());
        if (c.secondBall) {
            h.stepSeconds(0.8);
            root(h, "Second")->setActive(true);
            h.stepSeconds(0.6);  // it has landed on the bomb during the fuse
        }
        // Just before the fuse ends nothing has gone; just after, the blast has.
        h.stepSeconds(1.95 - (c.secondBall ? 1.4 : 0.0));
        EXPECT_EQ(BlastCounter::blasts, 0);
        EXPECT_TRUE(boxStands(h, "Near"));
        h.stepSeconds(0.2);
        EXPECT_EQ(BlastCounter::blasts, 1);
        EXPECT_EQ(boxStands(h, "Near"), !c.volume);
        EXPECT_TRUE(boxStands(h, "Far"));
        EXPECT_NE(root(h, "Resting"), nullptr);
        EXPECT_EQ(log.contains("has no blast volume"), !c.volume);
        h.stepSeconds(6.5);
        EXPECT_EQ(BlastCounter::blasts, 1);
        EXPECT_EQ(root(h, "Bomb"), nullptr);
        EXPECT_TRUE(bomb::oneToch);
        EXPECT_FALSE(bomb::DestroyBool);
    }
}

// A box the blast takes leaves its ruins like any destroyed box, but they burst
// a random 0.08 to 0.2 s after it went, so that the many boxes of one blast
// break up one after another; a box gone without a blast shows them at once.
TEST(StandingBomb, ABoxTheBlastTakesBurstsIntoItsRuinsAfterAShortRandomWait) {
    Harness h(gameAssets());
    h.loadString(bombScene(true), "bombs");
    ASSERT_LT(stepUntilLit(h), 1.0);
    for (int f = 0; f < 400 && boxStands(h, "Near"); ++f) h.step();
    ASSERT_FALSE(boxStands(h, "Near"));
    EXPECT_TRUE(bomb::DestroyBool);
    // Seconds from the box's going until its pieces show.
    auto untilShown = [&h] {
        double t = 0;
        for (; t < 0.5; t += h.frameSeconds) {
            h.step();
            GameObject* ruins = root(h, "Ruins");
            if (ruins && ruins->child(0)->activeSelf()) break;
        }
        return t;
    };
    const double blasted = untilShown();
    EXPECT_GE(blasted, 0.08);
    EXPECT_LE(blasted, 0.25);
    GameObject& pieces = *root(h, "Ruins")->child(0);
    h.stepSeconds(0.1);
    float fastest = 0.0f;
    for (size_t i = 0; i < pieces.childCount(); ++i)
        fastest = std::max(fastest, glm::length(pieces.child(i)->getComponent<RigidBody>()->velocity()));
    EXPECT_GT(fastest, 1.0f) << "the pieces burst apart";

    h.stepSeconds(1.0);
    ASSERT_FALSE(bomb::DestroyBool);
    h.engine().destroy(root(h, "Far")->findChild("Box"));
    h.step();
    h.engine().destroy(root(h, "Ruins"));  // the blasted box's, out of the way
    EXPECT_LE(untilShown(), 0.04);
}

// A bomb destroyed inside its blast window (a box thrown onto it, the blast
// of another) takes its open blast with it: a box gone afterwards shows its
// ruins at once, not after a blast's wait.
TEST(StandingBomb, ABombGoneInsideItsBlastClosesTheBlastForTheRuins) {
    Harness h(gameAssets());
    h.loadString(bombScene(true), "bombs");
    ASSERT_LT(stepUntilLit(h), 1.0);
    for (int f = 0; f < 400 && boxStands(h, "Near"); ++f) h.step();
    ASSERT_FALSE(boxStands(h, "Near"));
    ASSERT_TRUE(bomb::DestroyBool);
    h.engine().destroy(root(h, "Bomb"));
    h.step();
    ASSERT_EQ(root(h, "Bomb"), nullptr);
    EXPECT_FALSE(bomb::DestroyBool);
    h.stepSeconds(0.5);
    h.engine().destroy(root(h, "Ruins"));  // the blasted box's, out of the way
    h.engine().destroy(root(h, "Far")->findChild("Box"));
    // A box gone with no blast open shows its pieces within a few frames (0.08 s or more after a blast).
    bool shown = false;
    for (int f = 0; f < 5 && !shown; ++f) {
        h.step();
        GameObject* ruins = root(h, "Ruins");
        shown = ruins && ruins->child(0)->activeSelf();
    }
    EXPECT_TRUE(shown) << "the ruins waited for a blast that had gone";
}

// A bonus bomb falling on the floor goes off there: the box within its blast
// volume goes, the one beyond it stays, and the bomb is gone 3 s later.
TEST(BonusBomb, ExplodesOnTheFloorAndTakesOnlyTheBoxesInItsVolume) {
    BlastCounter::blasts = 0;
    Harness h(gameAssets());
    h.loadString(R"({"objects": [{"name": "Counter", "components": [{"type": "BlastCounter"}]}, )" + floorObject() +
                     R"(, {"template": "bonus_bomb", "name": "Dropped", "position": [0, 2, 0],
                       "set": {"BonusBomb": {"onExplosion": )" + kCount + "}}}, " +
                     boxUnit("Near", "box_green", 2.0, 0) + ", " + boxUnit("Far", "box_green", 6.5, 0) + "]}",
                 "bonus bomb");
    h.stepSeconds(0.5);
    EXPECT_EQ(BlastCounter::blasts, 0);
    h.stepSeconds(0.5);
    EXPECT_EQ(BlastCounter::blasts, 1);
    EXPECT_FALSE(boxStands(h, "Near"));
    EXPECT_TRUE(boxStands(h, "Far"));
    h.stepSeconds(3.2);
    EXPECT_EQ(root(h, "Dropped"), nullptr);
    EXPECT_EQ(BlastCounter::blasts, 1);
}

// The bomb button in a level: one unit spent, the cannon held with the bomb
// announcement through the 3 real seconds of countdown, then a bomb thrown
// forward from the launcher that goes off where it lands, and the cannon
// firing again.
TEST(BonusBomb, TheBombButtonThrowsABombAndTheCannonFiresAgainAfterItsBlast) {
    Harness h(gameAssets());
    loadBonusLevel(h, 20);
    h.stepSeconds(2.0);
    ASSERT_TRUE(bonusButton(h, "ButtonBomb").isInteractable());
    h.tap(bonusPath("ButtonBomb"));
    GameObject& control = updateControl(h);
    GameObject& launcher = h.obj("StandardLevel/Cannon/CannonTurn/BombLauncher");
    EXPECT_EQ(h.prefs().getInt("ButtonBomb"), 1);
    EXPECT_FALSE(control.activeSelf());
    EXPECT_FALSE(SetactiveUpdateControl::UpdateEnableBool);
    EXPECT_TRUE(ShotBonus::StartBonusShot);
    EXPECT_TRUE(launcher.child(0)->activeSelf());
    EXPECT_EQ(TextUIcontrol::ChildInt.get(), ShotBonus::kBombBonusLine);
    h.stepSeconds(2.9);
    EXPECT_EQ(launcher.childCount(), 1u);
    h.stepSeconds(0.2);
    EXPECT_FALSE(ShotBonus::StartBonusShot);
    EXPECT_FALSE(launcher.child(0)->activeSelf());
    GameObject* thrown = nullptr;
    for (auto& r : h.engine().roots())
        if (r->getComponent<BonusBomb>()) thrown = r.get();
    ASSERT_NE(thrown, nullptr);
    const glm::vec3 v = thrown->getComponent<RigidBody>()->velocity();
    EXPECT_GT(glm::dot(glm::normalize(v), launcher.transform().forward()), 0.9f);
    EXPECT_FALSE(control.activeSelf());
    h.stepSeconds(4.0);  // it has landed and blown up
    EXPECT_TRUE(control.activeSelf());
    EXPECT_TRUE(SetactiveUpdateControl::UpdateEnableBool);
}

// The pushing explosive pushes every body within its radius, boxes and balls
// alike, once set off; a body beyond the radius is not touched.
// The bomb's blast lets the cannon fire again ("Firing again!"), and its last
// two balls lose the level at once: the lose window, which stops the game
// and with it the line's time on screen, takes the line away.
TEST(BonusBomb, FiringAgainNeverStaysOverTheLoseWindow) {
    Harness h(gameAssets());
    loadBonusLevel(h);
    h.stepSeconds(2.0);
    poolBalls::BallsCount = 30;
    h.tap(bonusPath("ButtonBomb"));
    GameObject& firingAgain = *TextUIcontrol::tr->child(0);
    GameObject& lose = *ButtonsControl::LooseButtons.get();
    bool lineBeforeLoss = false;
    for (int i = 0; i < 1500 && !updateControl(h).activeSelf(); ++i) h.step();
    ASSERT_TRUE(updateControl(h).activeSelf()) << "the cannon never fired again";
    poolBalls::BallsCount = 2;
    for (int i = 0; i < 300 && !lose.activeSelf(); ++i) {
        lineBeforeLoss = lineBeforeLoss || firingAgain.activeSelf();
        h.step();
    }
    ASSERT_TRUE(lose.activeSelf());
    EXPECT_TRUE(lineBeforeLoss);
    h.stepSeconds(3.0);
    EXPECT_EQ(h.engine().time().timeScale, 0.0f);
    EXPECT_FALSE(firingAgain.activeSelf()) << "\"Firing again!\" stands over \"Out of balls\"";
}

TEST(ExplosionScript, PushesEveryBodyWithinItsRadiusAndNothingBeyond) {
    Harness h(gameAssets());
    h.loadString(R"({"objects": [)" + floorObject() + R"(,
        {"template": "explosive", "name": "Barrel", "position": [0, 0.5, 0],
         "set": {"ExplosionScript": {"radius": 5, "force": 600}}}, )" +
                     boxUnit("NearBox", "box_red", 3, 0) + ", " + ballObject("NearBall", 0, 0.25, -4) + ", " +
                     boxUnit("FarBox", "box_red", 0, 6.5) + ", " + ballObject("FarBall", -7, 0.25, 0) + ", " +
                     ballObject("Trigger", 0, 2.2, 0) + "]}",
                 "push");
    h.stepSeconds(1.0);
    ASSERT_FALSE(ExplosionScript::oneToch);
    auto speed = [&](const std::string& path) {
        return glm::length(h.obj(path).getComponentInChildren<RigidBody>()->velocity());
    };
    h.stepSeconds(1.0);
    EXPECT_LT(speed("NearBox"), 0.05f);
    h.stepSeconds(0.6);  // the blast window has passed
    EXPECT_GT(speed("NearBox"), 0.5f);
    EXPECT_GT(speed("NearBall"), 0.5f);
    EXPECT_LT(speed("FarBox"), 0.05f);
    EXPECT_LT(speed("FarBall"), 0.05f);
    // Still in the level: a push destroys nothing.
    EXPECT_TRUE(boxStands(h, "NearBox"));
}

// A bomb that goes while its fuse burns (its carrier knocked away, hidden or
// destroyed) hands the cannon back at once, and the next bomb may go off.
TEST(StandingBomb, ABombGoneDuringItsFuseLetsTheCannonFireAgain) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        Harness h(gameAssets());
        h.loadString(R"({"objects": [{"template": "standard_level"},
            {"name": "Carrier", "children": [{"template": "bomb", "name": "Bomb", "position": [-8, 0.65, -8]}]},
            )" + ballObject("First", -8, 2.2, -8) + "]}",
                     "1");
        h.step();
        const double lit = stepUntilLit(h);
        ASSERT_LT(lit, 1.0);
        GameObject& control = updateControl(h);
        EXPECT_FALSE(control.activeSelf());
        h.stepSeconds(0.5);
        if (destroy)
            h.engine().destroy(root(h, "Carrier"));
        else
            root(h, "Carrier")->setActive(false);
        h.step();
        EXPECT_TRUE(control.activeSelf());
        EXPECT_TRUE(SetactiveUpdateControl::UpdateEnableBool);
        EXPECT_TRUE(bomb::oneToch);
    }
}

// Both orbit points turn a quarter round in 0.9 s (100 degrees a second)
// about the world's up axis, around the bomb and around their parent.
TEST(OrbitPoints, CircleTheBombAndTheirParentAtAHundredDegreesASecond) {
    Harness h(gameAssets());
    h.loadString(R"({"objects": [{"template": "bomb", "name": "Bomb", "position": [2, 0.65, 0]},
        {"name": "BombOrbit", "position": [2, 3, 5], "components": [{"type": "RotateAroundControl"}],
         "children": [{"name": "Point"}]},
        {"name": "Group", "position": [-3, 0, 0], "children": [
          {"name": "BoxesOrbit", "position": [-3, 4, -4], "components": [{"type": "RotateAroundBoxesControl"}],
           "children": [{"name": "Point"}]}]}]})",
                 "orbits");
    h.step();
    EXPECT_EQ(RotateAroundControl::ChildRotatePointTransform.get().get(), &h.obj("BombOrbit/Point"));
    EXPECT_EQ(RotateAroundBoxesControl::ChildRotatePointTransform.get().get(), &h.obj("Group/BoxesOrbit/Point"));
    const glm::vec3 bombStart = h.obj("BombOrbit").transform().position();
    const glm::vec3 boxesStart = h.obj("Group/BoxesOrbit").transform().position();
    const uint64_t steps = h.engine().time().physicsStepCount;
    while (h.engine().time().physicsStepCount < steps + 45) h.step();
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 0.05f; };
    // A positive turn about up takes +z towards +x.
    const glm::vec3 bombOff = bombStart - glm::vec3(2, 0.65, 0);
    EXPECT_TRUE(near(h.obj("BombOrbit").transform().position() - glm::vec3(2, 0.65, 0),
                     glm::vec3(bombOff.z, bombOff.y, -bombOff.x)));
    const glm::vec3 boxesOff = boxesStart - glm::vec3(-3, 0, 0);
    EXPECT_TRUE(near(h.obj("Group/BoxesOrbit").transform().position() - glm::vec3(-3, 0, 0),
                     glm::vec3(boxesOff.z, boxesOff.y, -boxesOff.x)));
}

}  // namespace
}  // namespace cc::test
