// Followers on paths loaded from scene data: true speed at any frame rate,
// triggers in the order passed, ends, reshaping under a follower, freezing,
// kinematic pushes and the data errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "path/path_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_error.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/physics/rigid_body.h"
#include "support/harness.h"

namespace cc {

using test::TriggerHitLog;
CC_REGISTER_COMPONENT(TriggerHitLog) { t.op("Hit", &TriggerHitLog::hit); }

// Puts the follower on its object somewhere else from a creation hook, as a
// level script placing a carrier would.
class PlacesRider : public Behaviour {
public:
    float at = 0.0f;
    // Needs a PathFollower on the same object, since the result is used unchecked. The hook runs
    // before the follower's first step, so the distance set here has to win over startDistance.
    void onCreate() override { gameObject().getComponent<PathFollower>()->setDistance(at); }
};
CC_REGISTER_COMPONENT(PlacesRider) { t.field("at", &PlacesRider::at); }

namespace {

using test::Harness;

struct FollowerSetup {
    double start = 0.0;
    int direction = 1;
    double speed = 0.0;
    std::string wrap = "Clamp";
    bool body = false;
};

std::string followerJson(const FollowerSetup& f) {
    // The scene must have a root object named Path for the reference to resolve. The component
    // array is left open here so that the body parts can be added, and is closed in the return.
    std::string components = R"([{"type": "PathFollower", "path": {"ref": "/Path"}, "followSpeed": )" +
                             std::to_string(f.speed) + R"(, "direction": )" + std::to_string(f.direction) +
                             R"(, "startDistance": )" + std::to_string(f.start) + R"(, "wrapMode": ")" + f.wrap +
                             R"("})";
    if (f.body)
        components += R"(, {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.3})";
    return R"({"name": "Rider", "components": )" + components + "]}";
}

// A circle of radius 5 (length a little under 31.42), closed, with triggers
// 1, 2 and 3 units along it in group 0 and one at 30 in group 1; each calls
// Log.Hit with its distance as id.
std::string circleScene(const FollowerSetup& f, bool secondEnabled = true) {
    // Triggers are addressed by group and index: index 1 of group 0 is the one at 2 units, which
    // secondEnabled can turn off. The trigger at 30 lies shortly before the seam, so a follower
    // crossing the seam forwards meets 30 and then 1.
    return R"({"objects": [{"name": "Log", "components": [{"type": "TriggerHitLog"}]},
        {"name": "Path", "components": [{"type": "SplinePath", "closed": true, "points": )" +
           test::pointsJson(test::circlePoints(12, 5.0f)) + R"(, "triggerGroups": [
            {"name": "near", "triggers": [)" +
           test::triggerJson(1, 1) + "," + test::triggerJson(2, 2, secondEnabled) + "," + test::triggerJson(3, 3) +
           R"(]}, {"name": "far", "triggers": [)" + test::triggerJson(30, 30) + "]}]}]}, " + followerJson(f) + "]}";
}

// A straight open path 10 units long along X, triggers at 5 and 10.
std::string lineScene(const FollowerSetup& f) {
    // The points are unevenly spaced, 4 and then 6 apart, so distance can't be taken from the
    // point number. The line runs along X from 0, so a rider's x equals its distance, and the
    // second trigger sits exactly on the end.
    return R"({"objects": [{"name": "Log", "components": [{"type": "TriggerHitLog"}]},
        {"name": "Path", "components": [{"type": "SplinePath", "points": [[0,0,0],[4,0,0],[10,0,0]],
          "triggerGroups": [{"triggers": [)" +
           test::triggerJson(5, 5) + "," + test::triggerJson(10, 10) + "]}]}]}, " + followerJson(f) + "]}";
}

// The helpers look the objects up at every call, so they stay right after a test loads another
// scene into the same harness. A reference taken from them must not be kept across a load.
struct PathFollowing : ::testing::Test {
    Harness h;
    PathFollower& rider() { return *h.obj("Rider").getComponent<PathFollower>(); }
    SplinePath& path() { return *h.obj("Path").getComponent<SplinePath>(); }
    std::vector<int>& hits() { return h.obj("Log").getComponent<TriggerHitLog>()->hits; }
    glm::vec3 riderPosition() { return h.obj("Rider").transform().position(); }
};

TEST(PathFollowingRates, SpeedIsTrueInWorldUnitsAtEveryFrameRate) {
    struct Row {
        double frameSeconds;
        bool body;  // kinematic body: moved in the physics step
    };
    for (const Row row : {Row{1.0 / 30, false}, Row{1.0 / 60, false}, Row{0.01, false}, Row{1.0 / 144, false},
                          Row{1.0 / 30, true}, Row{1.0 / 60, true}, Row{1.0 / 144, true}}) {
        SCOPED_TRACE("frame " + std::to_string(row.frameSeconds) + (row.body ? " body" : " plain"));
        Harness local;
        local.frameSeconds = row.frameSeconds;
        FollowerSetup f;
        f.speed = 4.0;
        f.body = row.body;
        local.loadString(circleScene(f));
        GameObject& rider = local.obj("Rider");
        // The first step puts the rider on the path; without it the way from the object's own
        // origin to the circle, 5 units, could be counted as travel.
        local.step(1);
        glm::vec3 last = rider.transform().position();
        const double firstDistance = rider.getComponent<PathFollower>()->distance();
        double travelled = 0.0;
        // Rounded, since 3 / (1/144) may come out just under 432 and a cast alone would lose a
        // frame.
        const int frames = static_cast<int>(std::lround(3.0 / row.frameSeconds));
        for (int i = 0; i < frames; ++i) {
            local.step(1);
            const glm::vec3 now = rider.transform().position();
            // Adds up straight lines between frames. At 30 frames a second a step is 0.133 units
            // on a radius of 5, and the chord is shorter than the arc by about 0.003 percent, far
            // inside the 1 percent allowed.
            travelled += glm::length(now - last);
            last = now;
            // Always on the path's circle.
            ASSERT_NEAR(glm::length(glm::vec2(now.x, now.z)), 5.0f, 0.02f);
        }
        EXPECT_NEAR(travelled, 4.0 * 3.0, 0.01 * 12.0);
        // Distances can be subtracted directly because 12 units from the start stay within the
        // first lap of about 31.4, so the value hasn't wrapped.
        EXPECT_NEAR(rider.getComponent<PathFollower>()->distance() - firstDistance, travelled, 0.01 * 12.0);
    }
}

TEST_F(PathFollowing, FacesAlongTheTangentWhicheverWayItTravels) {
    FollowerSetup f;
    f.speed = 3.0;
    f.direction = -1;
    f.start = 10.0;
    h.loadString(circleScene(f));
    h.step(20);
    const glm::vec3 forward = h.obj("Rider").transform().forward();
    // The product is 1 and not -1: with direction -1 the rider still looks along the tangent and
    // so travels backwards.
    EXPECT_NEAR(glm::dot(forward, path().tangentAt(rider().distance())), 1.0, 1e-3);
}

TEST_F(PathFollowing, TriggersFireOnceEachInTheOrderPassedBothWaysAndAcrossTheWrap) {
    struct Row {
        const char* name;
        double start;
        int direction;
        double speed;
        int frames;
        std::vector<int> expected;
    };
    // Frames last 0.01 s, so a speed of 350 covers 3.5 units in a single frame. From 29 a step of
    // 4 reaches 33, about 1.6 past the seam, so 30 and 1 fire and 2 doesn't; from 1.5 backwards it
    // ends near 28.9, passing 1 and then 30. The wrap mode is the default Clamp, yet a closed path
    // carries on over its seam.
    const std::vector<Row> rows = {
        {"forward, one a frame or so", 0.0, 1, 10.0, 35, {1, 2, 3}},
        {"forward, all in one frame", 0.0, 1, 350.0, 1, {1, 2, 3}},
        {"backward", 3.5, -1, 10.0, 35, {3, 2, 1}},
        {"backward, all in one frame", 3.5, -1, 350.0, 1, {3, 2, 1}},
        {"forward over the wrap in one frame", 29.0, 1, 400.0, 1, {30, 1}},
        {"backward over the wrap in one frame", 1.5, -1, 400.0, 1, {1, 30}},
        // 70 units from 0.5: two laps and a bit, each lap passes each trigger again.
        {"laps", 0.5, 1, 10.0, 700, {1, 2, 3, 30, 1, 2, 3, 30, 1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FollowerSetup f;
        f.start = row.start;
        f.direction = row.direction;
        f.speed = row.speed;
        h.loadString(circleScene(f));
        h.step(row.frames);
        EXPECT_EQ(hits(), row.expected);
    }
}

TEST_F(PathFollowing, ADisabledTriggerDoesNotFireUntilEnabledAgain) {
    FollowerSetup f;
    f.speed = 10.0;
    h.loadString(circleScene(f, /*secondEnabled=*/false));
    h.step(35);  // 0 -> 3.5
    EXPECT_EQ(hits(), (std::vector<int>{1, 3}));
    // As a bird's random turn does: one trigger off, then on again, at run time.
    path().setTriggerEnabled(0, 1, true);
    path().setTriggerEnabled(0, 2, false);
    rider().setDirection(-1);
    h.step(35);  // 3.5 -> 0
    EXPECT_EQ(hits(), (std::vector<int>{1, 3, 2, 1}));
    EXPECT_FALSE(path().trigger(0, 2)->enabled);
    EXPECT_EQ(path().trigger(0, 3), nullptr);
    path().setTriggerEnabled(4, 0, true);  // no such group: ignored
}

TEST_F(PathFollowing, OpenPathEndsClampLoopOrTurnBack) {
    struct Row {
        const char* wrap;
        double endDistance;
        int endDirection;
        std::vector<int> expected;
    };
    // From 4 forward at 10 for 1.2 s: 12 units asked on a 10-unit line.
    for (const Row& row : {Row{"Clamp", 10.0, 1, {5, 10}}, Row{"Loop", 6.0, 1, {5, 10, 5}},
                           Row{"PingPong", 4.0, -1, {5, 10, 5}}}) {
        SCOPED_TRACE(row.wrap);
        FollowerSetup f;
        f.start = 4.0;
        f.speed = 10.0;
        f.wrap = row.wrap;
        h.loadString(lineScene(f));
        h.step(120);
        // Loop goes from 4 to 16, which is 6 after the wrap; PingPong runs 6 units to the end and
        // 6 back to 4, with its direction now -1. The trigger at 10 fires once in both, and in
        // Clamp it doesn't fire again while the rider keeps pushing at the end.
        EXPECT_NEAR(rider().distance(), row.endDistance, 1e-6);
        EXPECT_EQ(rider().direction(), row.endDirection);
        EXPECT_EQ(hits(), row.expected);
        EXPECT_NEAR(glm::length(riderPosition() - glm::vec3(row.endDistance, 0, 0)), 0.0, 1e-3);
    }
}

// A control point shapes the two segments on either side of it: moving point 10 changes segments 8
// to 11, point 2 changes 0 to 3, and point 7 changes 5 to 8. That is why these three points stand
// for a change ahead of the rider, behind it and under it.
TEST_F(PathFollowing, MovingAControlPointUnderwayKeepsTheFollowerGoingSmoothly) {
    FollowerSetup f;
    f.speed = 5.0;
    f.start = 16.0;  // on segment 6 of 12
    h.loadString(circleScene(f));
    h.step(1);
    const double step = 5.0 * h.frameSeconds;

    // Ahead of it (segments 8 to 11): its distance and place go on as before.
    double before = rider().distance();
    glm::vec3 was = riderPosition();
    // The circle is centred on the origin, so scaling a point by 1.6 moves it straight outwards,
    // from 5 to 8 units.
    path().setControlPointWorld(10, path().controlPointWorld(10) * 1.6f);
    // The curve passes through the new point at once.
    EXPECT_NEAR(glm::length(path().positionAt(path().distanceAtPoint(10)) - path().controlPointWorld(10)), 0.0, 1e-3);
    h.step(1);
    EXPECT_NEAR(rider().distance() - before, step, 1e-6);
    EXPECT_NEAR(glm::length(riderPosition() - was), step, 0.01 * step);

    // Behind it (segments 0 to 3): the path grows before it, so its distance
    // grows by as much, but it stays where it was on the curve.
    before = rider().distance();
    was = riderPosition();
    const double lengthBefore = path().length();
    path().setControlPointWorld(2, path().controlPointWorld(2) * 1.6f);
    const double grown = path().length() - lengthBefore;
    ASSERT_GT(grown, 0.5);
    h.step(1);
    EXPECT_NEAR(rider().distance() - before, grown + step, 1e-3);
    EXPECT_NEAR(glm::length(riderPosition() - was), step, 0.01 * step);

    // Under it (segment 6 changes shape): it moves with the curve, by no more
    // than the curve moved, and goes on at its speed.
    was = riderPosition();
    path().setControlPointWorld(7, path().controlPointWorld(7) + glm::vec3(0, 0.05f, 0));
    h.step(1);
    EXPECT_LT(glm::length(riderPosition() - was), step + 0.05);
    was = riderPosition();
    before = rider().distance();
    h.step(10);
    EXPECT_NEAR(rider().distance() - before, 10 * step, 1e-6);
    EXPECT_NEAR(glm::length(riderPosition() - was), 10 * step, 0.02 * 10 * step);
}

TEST_F(PathFollowing, SpeedZeroAndTimeScaleZeroHoldItWhereItIs) {
    for (bool body : {false, true}) {
        SCOPED_TRACE(body ? "kinematic body" : "plain object");
        FollowerSetup f;
        f.speed = 4.0;
        // 10 frames at speed 4 bring the rider from 0.5 to 0.9, just short of the trigger at 1, so
        // the log is still empty when the freeze begins and a hit would come from moving while
        // frozen.
        f.start = 0.5;
        f.body = body;
        h.loadString(circleScene(f));
        h.step(10);
        // The freeze: speed to 0 and back, as the motion freeze does.
        const float kept = rider().followSpeed;
        rider().setFollowSpeed(0.0f);
        const glm::vec3 held = riderPosition();
        const double heldAt = rider().distance();
        h.step(300);  // 3 s, long enough to pass 1, 2 and 3 if it moved
        // Exact comparison: a held rider must not drift at all, whether it is moved directly or by
        // the physics step.
        EXPECT_EQ(riderPosition(), held);
        EXPECT_EQ(rider().distance(), heldAt);
        EXPECT_TRUE(hits().empty());
        rider().setFollowSpeed(kept);
        h.step(100);
        EXPECT_NEAR(rider().distance() - heldAt, 4.0, 0.1);

        // The pause: time scale 0.
        h.engine().setTimeScale(0.0f);
        const glm::vec3 paused = riderPosition();
        h.step(100);
        EXPECT_EQ(riderPosition(), paused);
        h.engine().setTimeScale(1.0f);
        h.step(10);
        EXPECT_GT(glm::length(riderPosition() - paused), 0.3f);
    }
}

TEST_F(PathFollowing, AKinematicRiderPushesWhatIsInItsWay) {
    h.loadString(R"({"objects": [
        {"name": "floor", "tag": "floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "crate", "position": [3, 0.5, 0],
         "components": [{"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider", "size": [1, 1, 1]}]},
        {"name": "Path", "components": [{"type": "SplinePath", "points": [[0,0.5,0],[12,0.5,0]]}]},
        {"name": "Rider", "components": [
            {"type": "PathFollower", "path": {"ref": "/Path"}, "followSpeed": 2, "faceAlongPath": false},
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [1, 1, 1]}]}]})");
    // The boxes are 1 wide, so the rider at x 2 touches the crate at 3 after one second and pushes
    // it for the other three. With the rider at x 8 the crate's centre should be near 9; a bound
    // of 8.4 allows for a little overlap.
    h.stepSeconds(4.0);
    EXPECT_NEAR(riderPosition().x, 8.0f, 0.1f);
    // Shoved ahead of the rider, not passed through.
    EXPECT_GT(h.obj("crate").transform().position().x, 8.4f);
}

TEST_F(PathFollowing, BadPathDataStopsTheLoadNamingTheObject) {
    const std::string log = R"({"name": "Log", "components": [{"type": "TriggerHitLog"}]})";
    struct Row {
        const char* name;
        std::string objects;
        std::string expected;  // in the message, after the file and JSON path
    };
    // Loaded strings are reported under the name "test" when none is given. Group and trigger
    // numbers count from 0. In the scaled case 10 units at 0.5 make a path 5 long, so a trigger at
    // 6 is outside although the points reach 10.
    const std::vector<Row> rows = {
        {"one point",
         R"({"name": "Perch", "components": [{"type": "SplinePath", "points": [[0,0,0]]}]})",
         R"(test: /objects/0/components/0: object "Perch": SplinePath has 1 control point; a path needs at least two)"},
        {"no points", R"({"name": "Perch", "components": [{"type": "SplinePath"}]})",
         R"(test: /objects/0/components/0: object "Perch": SplinePath has 0 control points)"},
        {"follower without a path",
         R"({"name": "Bird", "components": [{"type": "PathFollower", "followSpeed": 10}]})",
         R"(test: /objects/0/components/0: object "Bird": PathFollower has no path)"},
        {"trigger past the end",
         log + R"(, {"name": "Line", "components": [{"type": "SplinePath", "points": [[0,0,0],[10,0,0]],
              "triggerGroups": [{"triggers": [)" + test::triggerJson(4, 4) + "," + test::triggerJson(10.5, 1) +
             "]}]}]}",
         R"(test: /objects/1/components/0: object "Line": SplinePath trigger 1 of group 0 at distance 10.5)"},
        {"trigger before the start",
         log + R"(, {"name": "Line", "components": [{"type": "SplinePath", "points": [[0,0,0],[10,0,0]],
              "triggerGroups": [{"triggers": [)" + test::triggerJson(-1, 1) + "]}]}]}",
         R"(object "Line": SplinePath trigger 0 of group 0 at distance -1)"},
        {"trigger past a scaled path's end: lengths are in world units",
         log + R"(, {"name": "Line", "scale": [0.5, 0.5, 0.5], "components": [{"type": "SplinePath",
              "points": [[0,0,0],[10,0,0]], "triggerGroups": [{"triggers": [)" + test::triggerJson(6, 1) +
             "]}]}]}",
         R"(is outside the path's length 5)"},
        {"trigger without a distance",
         R"({"name": "Line", "components": [{"type": "SplinePath", "points": [[0,0,0],[10,0,0]],
              "triggerGroups": [{"triggers": [{"enabled": true}]}]}]})",
         R"(/objects/0/components/0/triggerGroups/0/triggers/0: a path trigger needs a "distance")"},
        {"misspelt trigger key",
         R"({"name": "Line", "components": [{"type": "SplinePath", "points": [[0,0,0],[10,0,0]],
              "triggerGroups": [{"triggers": [{"distance": 1, "onpass": []}]}]}]})",
         R"(/triggerGroups/0/triggers/0/onpass: unknown key in a path trigger)"},
        {"unknown wrap mode",
         R"({"name": "Path", "components": [{"type": "SplinePath", "points": [[0,0,0],[1,0,0]]}]},
            {"name": "Bird", "components": [{"type": "PathFollower", "path": {"ref": "/Path"},
              "wrapMode": "Bounce"}]})",
         R"(test: /objects/1/components/0/wrapMode: unknown wrap mode "Bounce")"},
        {"path reference to an object without a path",
         R"({"name": "Rock"}, {"name": "Bird", "components": [{"type": "PathFollower", "path": {"ref": "/Rock"}}]})",
         R"(/objects/1/components/0/path: object "/Rock" has no component of the field's type)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string message;
        try {
            h.loadString(R"({"objects": [)" + row.objects + "]}");
        } catch (const SceneError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(row.expected), std::string::npos) << message;
    }
    // The same data made good loads.
    h.loadString(R"({"objects": [{"name": "Path", "components": [{"type": "SplinePath", "points": [[0,0,0],[1,0,0]],
        "triggerGroups": [{"triggers": [{"distance": 1}]}]}]},
        {"name": "Bird", "components": [{"type": "PathFollower", "path": {"ref": "/Path"}}]}]})");
    // The trigger at 1 lies exactly at the end of a path 1 long, which is allowed, and the same
    // harness still loads after the failed scenes.
    EXPECT_NE(h.obj("Bird").getComponent<PathFollower>(), nullptr);
}

TEST_F(PathFollowing, StartsAtItsStartDistanceUnlessCodePlacedItFirst) {
    FollowerSetup f;
    f.start = 7.0;
    h.loadString(lineScene(f));
    h.step(1);
    EXPECT_EQ(rider().distance(), 7.0);
    EXPECT_NEAR(riderPosition().x, 7.0f, 1e-3f);
    h.loadString(R"({"objects": [{"name": "Path", "components": [{"type": "SplinePath",
            "points": [[0,0,0],[10,0,0]]}]},
        {"name": "Rider", "components": [{"type": "PathFollower", "path": {"ref": "/Path"}, "startDistance": 7},
            {"type": "PlacesRider", "at": 2.5}]}]})");
    h.step(1);
    // The creation hook's 2.5 wins over the startDistance of 7: the follower must not reset itself
    // once code has placed it.
    EXPECT_EQ(rider().distance(), 2.5);
    EXPECT_NEAR(riderPosition().x, 2.5f, 1e-3f);
}

TEST_F(PathFollowing, SceneBindingsReachTheFollowerOperations) {
    // A button or another trigger may drive a follower: speed, direction, turning round.
    FollowerSetup f;
    f.speed = 1.0;
    h.loadString(circleScene(f));
    const TypeDesc* desc = Registry::instance().find("PathFollower");
    ASSERT_NE(desc, nullptr);
    Binding speed{Handle<GameObject>(&h.obj("Rider")), "PathFollower", "SetFollowSpeed", OpArg::ofFloat(7.0f)};
    Binding back{Handle<GameObject>(&h.obj("Rider")), "PathFollower", "SetDirection", OpArg::ofInt(-1)};
    Binding turn{Handle<GameObject>(&h.obj("Rider")), "PathFollower", "Reverse", OpArg::none()};
    // The bindings act as soon as they are invoked, with no step between. Order matters for the
    // last check: Reverse turns the -1 set by SetDirection into 1.
    speed.invoke();
    back.invoke();
    EXPECT_EQ(rider().followSpeed, 7.0f);
    EXPECT_EQ(rider().direction(), -1);
    turn.invoke();
    EXPECT_EQ(rider().direction(), 1);
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

TEST(PathDemoScene, TheLampGoesOnAndOffEachLapAsTheRiderPassesItsTriggers) {
    // The demo scene file: a wobbly 10-point loop whose triggers show the
    // lamp at 5 units and hide it at 25.
    test::Harness h(std::string(CC_TEST_FIXTURES) + "/path_demo");
    h.load("PathDemo");
    GameObject* lamp = nullptr;
    // Goes through the roots instead of looking the lamp up by path, because it starts hidden and
    // the engine's find returns null for an object that is off.
    for (auto& r : h.engine().roots())
        if (r->name() == "Lamp") lamp = r.get();
    ASSERT_NE(lamp, nullptr);
    auto& rider = *h.obj("Rider").getComponent<PathFollower>();
    const double len = h.obj("Loop").getComponent<SplinePath>()->length();
    ASSERT_GT(len, 30.0);
    std::vector<std::pair<bool, double>> changes;  // lamp shown?, where the rider was
    bool shown = lamp->activeSelf();
    EXPECT_FALSE(shown);
    // The 4.0 has to match the rider's speed in the scene file, as the frame count and the
    // tolerances below come from it.
    const double step = 4.0 * h.frameSeconds;
    // One lap and 10 units: the rider passes 5, 25 and then 5 again, and stops 15 short of the
    // next 25. That makes three changes: shown, hidden, shown.
    const int frames = static_cast<int>((len + 10.0) / step);
    for (int i = 0; i < frames; ++i) {
        h.step(1);
        if (lamp->activeSelf() != shown) {
            shown = lamp->activeSelf();
            changes.emplace_back(shown, rider.distance());
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_TRUE(changes[0].first);
    // A change is seen at the end of the frame that passed the trigger, so the rider is between 5
    // and 5 + step; with frames of 0.01 s that is 5 to 5.04.
    EXPECT_NEAR(changes[0].second, 5.0 + step / 2, step / 2);
    EXPECT_FALSE(changes[1].first);
    EXPECT_NEAR(changes[1].second, 25.0 + step / 2, step / 2);
    EXPECT_TRUE(changes[2].first);
    // The distance starts again with the new lap, so the second pass reads about 5 rather than the
    // path's length plus 5.
    EXPECT_NEAR(changes[2].second, 5.0 + step / 2, step / 2);
}

}  // namespace
}  // namespace cc
