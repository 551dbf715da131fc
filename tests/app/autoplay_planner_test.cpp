// The autoplayer's aim against the real cannon and the real physics world:
// angles solved in closed form put the stream's balls through the point, on
// both arcs, near and far, low and high. And its choice of target: a clear
// shot over a blocked one, a pickup only in a clear shot, a blocked shot only
// as the last resort, and a new choice once the target is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_ballistics.h"
#include "app/autoplay_planner.h"
#include "app/autoplay_wind.h"
#include "bonuses/animator_boxes.h"
#include "features/wind.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/moved_cannon.h"
#include "shooting/sphere_control.h"
#include "support/harness.h"

namespace cc::test {
namespace {

template <class T>
T* findInScene(Engine& engine) {
    std::vector<GameObject*> open;
    for (auto& r : engine.roots()) open.push_back(r.get());
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        if (T* t = o->getComponent<T>()) return t;
        for (size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
    }
    return nullptr;
}

// The standard rig with its boxes behind the cannon, where no ball goes, and
// balls for half a minute: the level goes on while the test watches.
std::string endlessRig() {
    std::string boxes;
    for (int i = 0; i < 10; ++i)
        boxes += std::string(i ? "," : "") + R"({"template": "box_red", "position": [)" + std::to_string(i * 1.1 - 5) +
                 ", 0.5, 8]}";
    return R"({"objects": [{"template": "standard_level", "overrides": [{"path": "allBoxes/#0", "children": [)" + boxes +
           "]}]}]}";
}

// Closest any ball of the stream comes to `target` over `seconds`, along its path from frame to frame.
float closestBall(Harness& h, const glm::vec3& target, double seconds) {
    float best = std::numeric_limits<float>::max();
    std::map<GameObject*, glm::vec3> last;
    for (int frame = 0; frame * h.frameSeconds < seconds; ++frame) {
        h.step();
        for (GameObject* ball : h.engine().findAllWithTag("ball")) {
            if (!ball->activeInHierarchy()) continue;
            const glm::vec3 now = ball->transform().position();
            const auto was = last.find(ball);
            glm::vec3 from = was == last.end() ? now : was->second;
            // A ball fired again starts afresh at the cannon.
            if (glm::distance(from, now) > 1.0f) from = now;
            const glm::vec3 seg = now - from;
            const float len2 = glm::dot(seg, seg);
            const float k = len2 > 0 ? std::clamp(glm::dot(target - from, seg) / len2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, glm::distance(from + seg * k, target));
            last[ball] = now;
        }
    }
    return best;
}

TEST(AutoplayAim, TheClosedFormAimPutsTheStreamThroughThePoint) {
    struct Case {
        glm::vec3 target;
        bool highArc;
    } cases[] = {
        {{0, 1, -10}, false},  {{0, 1, -10}, true},  {{6, 0.5, -26}, false}, {{6, 0.5, -26}, true},
        {{-9, 4, -18}, false}, {{-9, 4, -18}, true}, {{3, 8, -14}, false},   {{-2, 0.5, -32}, true},
    };
    for (const Case& c : cases) {
        Harness h(gameAssets());
        h.loadString(endlessRig(), "aim");
        h.step();
        MovedCannon* cannon = findInScene<MovedCannon>(h.engine());
        SphereControl* ball = findInScene<SphereControl>(h.engine());
        ASSERT_TRUE(cannon && ball);
        GameObject* point = CannonBallControl::PointPoolSpheres.get().get();
        ASSERT_TRUE(point);
        RigidBody* body = ball->gameObject().getComponent<RigidBody>();
        const float speed = ball->launchImpulse / (body && body->mass() > 0 ? body->mass() : 1.0f);
        const Ballistics ballistics(*cannon, *point, speed, h.engine().time().fixedStep);
        const auto flight = ballistics.solve(c.target, c.highArc, cannon->YRotation);
        ASSERT_TRUE(flight) << c.target.x << "," << c.target.y << "," << c.target.z << " high " << c.highArc;
        // Its own foresight agrees with itself...
        EXPECT_LT(glm::distance(ballistics.positionAt(flight->angles, flight->seconds), c.target), 0.05f);
        // ...and the stream, once the cannon has come round, flies through the point.
        cannon->YRotation = flight->angles.turn;
        cannon->XRotation = flight->angles.tilt;
        h.stepSeconds(2.5);
        EXPECT_LT(closestBall(h, c.target, flight->seconds + 1.0), 0.15f)
            << c.target.x << "," << c.target.y << "," << c.target.z << " high " << c.highArc;
    }
}

TEST(AutoplayAim, APointOutOfReachHasNoAim) {
    Harness h(gameAssets());
    h.loadString(endlessRig(), "aim");
    h.step();
    MovedCannon* cannon = findInScene<MovedCannon>(h.engine());
    GameObject* point = CannonBallControl::PointPoolSpheres.get().get();
    ASSERT_TRUE(cannon && point);
    const Ballistics ballistics(*cannon, *point, 10.0f);
    EXPECT_FALSE(ballistics.solve({0, 0.5f, -60}, false, 0.0f));
    EXPECT_FALSE(ballistics.solve({0, 0.5f, -60}, true, 0.0f));
    EXPECT_FALSE(ballistics.solve({0, 30.0f, -5}, false, 0.0f));
}

// A cannon whose muzzle sits well off its turning axis (the walking cannon's build): a near target is
// faced the same from any heading the cannon starts at, and the flight reaches it.
TEST(AutoplayAim, AMuzzleOffItsAxisFacesANearTargetFromAnyStartingHeading) {
    auto pose = [](const AimAngles& a, glm::vec3& position, glm::vec3& direction) {
        const glm::quat yaw = glm::angleAxis(glm::radians(a.turn), glm::vec3(0, 1, 0));
        const glm::quat pitch = glm::angleAxis(glm::radians(a.tilt), glm::vec3(1, 0, 0));
        position = yaw * glm::vec3(0.9f, 1.2f, -1.4f);
        direction = yaw * pitch * glm::vec3(0, 0, -1);
    };
    const Ballistics ballistics(pose, 20.0f);
    const glm::vec3 target(-3.0f, 0.5f, 3.5f);  // behind and to the side, 4.6 units away
    std::optional<float> turn;
    for (float start : {0.0f, 60.0f, 120.0f, 160.0f, 200.0f, -90.0f}) {
        SCOPED_TRACE(start);
        const auto flight = ballistics.solve(target, false, start);
        ASSERT_TRUE(flight);
        EXPECT_LT(glm::distance(ballistics.positionAt(flight->angles, flight->seconds), target), 0.05f);
        const float t = wrapNear(flight->angles.turn, 0.0f);
        if (turn) {
            EXPECT_NEAR(t, *turn, 0.15f);  // well inside the aim's tolerance
        }
        turn = t;
    }
}

// The standard rig with red boxes at `boxes` and a wall before the first one.
std::string walledLevel(const std::vector<glm::vec3>& boxes) {
    std::string children;
    for (const glm::vec3& b : boxes)
        children += std::string(children.empty() ? "" : ",") + R"({"template": "box_red", "position": [)" +
                    std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.z) + "]}";
    return R"({"objects": [{"template": "standard_level", "overrides": [{"path": "allBoxes/#0", "children": [)" +
           children +
           R"(]}]}, {"name": "Wall", "position": [-4, 1.5, -12], "scale": [3, 3, 0.5], "components": [)"
           R"({"type": "MeshRenderer", "mesh": "cube", "material": "Ledge"}, {"type": "BoxCollider"}]}]})";
}

TEST(AutoplayPlan, AClearShotBeatsANearerBlockedOneAndAPickupNeedsAClearShot) {
    Harness h(gameAssets());
    // The near box stands right behind the wall; the far one in the open.
    h.loadString(walledLevel({{-4, 0.5f, -14}, {6, 0.5f, -24}}), "plan");
    h.step();
    MovedCannon* cannon = findInScene<MovedCannon>(h.engine());
    GameObject* point = CannonBallControl::PointPoolSpheres.get().get();
    ASSERT_TRUE(cannon && point);
    std::vector<GameObject*> boxes = h.engine().findAllWithTag("redBoxes");
    ASSERT_EQ(boxes.size(), 2u);
    GameObject* hidden = boxes[0]->transform().position().x < 0 ? boxes[0] : boxes[1];
    GameObject* open = hidden == boxes[0] ? boxes[1] : boxes[0];
    WindField calm;
    const Planner planner(h.engine(), *cannon, *point, 20.0f, &calm);

    // Low arc only, as a pickup: the wall hides the near one.
    std::vector<Candidate> lowOnly{Candidate(hidden, 0.0f, false, true), Candidate(open, 0.0f, false, true)};
    auto plan = planner.choose(lowOnly, {});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->target.get(), open);

    // Worth far more, but only in a clear shot, which the wall denies on the low arc.
    std::vector<Candidate> pickup{Candidate(hidden, -300.0f, true, true)};
    EXPECT_FALSE(planner.choose(pickup, {}));

    // Worth enough, a blocked shot is still taken when nothing clear is on offer.
    std::vector<Candidate> alone{Candidate(hidden, 0.0f, false, true)};
    auto blocked = planner.choose(alone, {});
    ASSERT_TRUE(blocked);
    EXPECT_GE(blocked->score, 100.0f);
}

TEST(AutoplayPlan, AGoneTargetIsReplacedBeforeTheNextFrame) {
    Harness h(gameAssets());
    h.loadString(walledLevel({{6, 0.5f, -24}, {8, 0.5f, -26}, {-8, 0.5f, -22}}), "plan");
    Autoplayer player(h.engine());
    for (int i = 0; i < 5; ++i) {
        player.beforeFrame();
        h.step();
    }
    GameObject* first = player.target();
    ASSERT_TRUE(first);
    // The aim holds while nothing changes.
    for (int i = 0; i < 50; ++i) {
        player.beforeFrame();
        h.step();
    }
    EXPECT_EQ(player.target(), first);
    h.engine().destroy(first);
    h.step();
    player.beforeFrame();
    GameObject* next = player.target();
    ASSERT_TRUE(next);
    EXPECT_NE(next, first);
    EXPECT_EQ(next->tag(), "redBoxes");
}

// The endless rig with a dashing tray behind the cannon (level 35's: a railed deck that eases out,
// runs, eases in and comes back) and `riders` red boxes on it, side by side from its left rail.
std::string trayRig(int riders) {
    std::string boxes;
    for (int i = 0; i < 10; ++i)
        boxes += R"({"template": "box_red", "position": [)" + std::to_string(i * 1.1 - 5) + ", 0.5, 8]},";
    for (int i = 0; i < riders; ++i)
        boxes += std::string(i ? "," : "") + R"({"template": "box_red", "position": [)" + std::to_string(-9.04 + i * 1.04) +
                 ", 0.96, 13]}";
    const std::string part = R"({"components": [{"type": "MeshRenderer", "mesh": "cube", "material": "Platform"}, )"
                             R"({"type": "BoxCollider"}], )";
    return R"({"objects": [{"template": "standard_level", "overrides": [{"path": "allBoxes/#0", "children": [)" + boxes +
           R"(]}]}, {"name": "MovingBoxes", "position": [-8, 0.3, 13], "components": [)"
           R"({"type": "Animator", "controller": "ride_dash"}, {"type": "AnimatorBoxesControl", "NameAnimation": "Move"}],)"
           R"( "children": [{"name": "Deck", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],)"
           R"( "children": [)" + part + R"("name": "Slab", "scale": [3.3, 0.3, 1.4]}, )" + part +
           R"("name": "RailL", "position": [-1.75, 0.35, 0], "scale": [0.2, 0.7, 1.4]}, )" + part +
           R"("name": "RailR", "position": [1.75, 0.35, 0], "scale": [0.2, 0.7, 1.4]}]}]}]})";
}

// A shot at a box on a dashing tray, led from every part of the ride over a far box's flight: the
// perfect player foresees the ride's turns, a lead by the box's velocity carries on past them. A full
// tray holds its boxes still on the deck; a lone box slides from rail to rail at the turns, so its
// foresight errs by some of that slide, still far less than a velocity lead. Held by the freeze, it stays.
TEST(AutoplayPlan, ABoxOnADashingTrayIsLedByTheRideNotByItsVelocity) {
    struct Case {
        int riders;
        float foresightWithin, velocityBeyond;
    } cases[] = {{3, 0.4f, 5.0f}, {1, 1.9f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.riders);
        Harness h(gameAssets());
        h.loadString(trayRig(c.riders), "tray");
        h.stepSeconds(0.5);
        std::vector<GameObject*> riders;
        for (GameObject* box : h.engine().findAllWithTag("redBoxes"))
            if (box->transform().position().z > 12) riders.push_back(box);
        ASSERT_EQ(riders.size(), static_cast<size_t>(c.riders));
        std::sort(riders.begin(), riders.end(), [](GameObject* a, GameObject* b) {
            return a->transform().position().x < b->transform().position().x;
        });
        GameObject* rider = riders[riders.size() / 2];  // the middle one of a full tray
        const Handle<GameObject> alive(rider);
        constexpr float kLead = 1.5f;  // level 35's back tray: the flight and the launch
        float foresight = 0.0f, velocity = 0.0f, travelled = 0.0f;
        for (int i = 0; i < 10; ++i) {
            const glm::vec3 was = rider->transform().position();
            const glm::vec3 foreseen = whereAfter(Candidate(rider), *rider, kLead);
            const glm::vec3 led = whereAfter(Candidate(rider), *rider, kLead, false);
            h.stepSeconds(kLead);
            ASSERT_TRUE(alive) << "the riding box is gone";
            const glm::vec3 now = rider->transform().position();
            foresight = std::max(foresight, glm::distance(foreseen, now));
            velocity = std::max(velocity, glm::distance(led, now));
            travelled = std::max(travelled, glm::distance(was, now));
            h.stepSeconds(0.37);  // on to another part of the ride
        }
        EXPECT_GT(travelled, 3.0f) << "the tray did not ride";
        EXPECT_LT(foresight, c.foresightWithin);
        EXPECT_GT(velocity, c.velocityBeyond);

        AnimatorBoxesControl::StopAnim = true;
        h.stepSeconds(0.5);
        const glm::vec3 held = rider->transform().position();
        EXPECT_LT(glm::distance(whereAfter(Candidate(rider), *rider, kLead), held), 0.05f);
        h.stepSeconds(kLead);
        EXPECT_LT(glm::distance(rider->transform().position(), held), 0.05f);
    }
}

// Level 23 a moment in, as the autoplayer's planner sees it: its wind zones
// bend the stream in to boxes a plain flight cannot reach.
struct WindLevel {
    Harness h{gameAssets()};
    MovedCannon* cannon = nullptr;
    GameObject* point = nullptr;
    WindField wind;
    WindLevel() {
        h.load("23");
        h.stepSeconds(1.0);
        cannon = findInScene<MovedCannon>(h.engine());
        point = CannonBallControl::PointPoolSpheres.get().get();
        wind = WindField(h.engine(), kLaunchDelay);
    }
    std::vector<Candidate> boxes() {
        std::vector<Candidate> out;
        for (GameObject* box : h.engine().findAllWithTag("redBoxes")) out.emplace_back(box);
        return out;
    }
    // A point a flight through the wind reaches: downwind of the zone and below it.
    std::optional<glm::vec3> reachedThroughWind(const Ballistics& ballistics) {
        const std::vector<Wind*> zones = h.engine().liveBehavioursOf<Wind>();
        if (zones.empty()) return std::nullopt;
        const glm::vec3 centre = zones[0]->volume().centre;
        const glm::vec3 blow = zones[0]->Vector3Direction;
        for (float k = 0.2f; k < 1.0f; k += 0.2f)
            for (float below = 1.0f; below < 4.0f; below += 1.0f) {
                const glm::vec3 at = centre + blow * k - glm::vec3(0.0f, below, 0.0f);
                if (ballistics.solveThroughWind(at, {cannon->YRotation, -20.0f})) return at;
            }
        return std::nullopt;
    }
};

bool sameAim(const AimAngles& a, const AimAngles& b) { return a.turn == b.turn && a.tilt == b.tilt; }

TEST(AutoplayPlan, AChoiceSpreadOverFramesKeepsToItsShareAndChoosesAsOneFrameWould) {
    WindLevel level;
    ASSERT_TRUE(level.cannon && level.point);
    ASSERT_FALSE(level.wind.empty());
    const Planner planner(level.h.engine(), *level.cannon, *level.point, 20.0f, &level.wind);
    // The level's boxes and, worth the most, a point past the wind zone, which no collider marks: a plain
    // flight to it meets nothing, so the planner searches through the wind.
    const auto windOnly = level.reachedThroughWind(planner.ballistics());
    ASSERT_TRUE(windOnly) << "no point past level 23's wind zone is reached through it";
    GameObject& marker = level.h.engine().createObject("Marker");
    marker.transform().setPosition(*windOnly);
    std::vector<Candidate> candidates = level.boxes();
    candidates.emplace_back(&marker, -500.0f);
    const std::optional<Plan> whole = planner.choose(candidates);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->target.get(), &marker);
    EXPECT_TRUE(whole->flight.throughWind);

    // A share of 60 flights a frame, no more than one candidate's aim over it.
    PlanChoice choice(candidates, {});
    int frames = 0;
    long most = 0;
    for (bool made = false; !made && frames < 1000; ++frames) {
        const long before = planner.ballistics().flightsStepped();
        long share = 60;
        made = choice.advance(planner, share);
        most = std::max(most, planner.ballistics().flightsStepped() - before);
    }
    EXPECT_GT(frames, 3);
    EXPECT_LT(frames, 1000);
    EXPECT_LE(most, 60 + 100);
    ASSERT_TRUE(choice.plan());
    EXPECT_EQ(choice.plan()->target.get(), whole->target.get());
    EXPECT_TRUE(sameAim(choice.plan()->flight.angles, whole->flight.angles));
    EXPECT_EQ(choice.plan()->flight.throughWind, whole->flight.throughWind);
}

TEST(AutoplayPlan, ATargetGoneWhileTheChoiceGoesOnIsPassedOver) {
    WindLevel level;
    const std::vector<Candidate> candidates = level.boxes();
    ASSERT_GE(candidates.size(), 2u);
    const Planner planner(level.h.engine(), *level.cannon, *level.point, 20.0f, &level.wind);
    const std::optional<Plan> whole = planner.choose(candidates);
    ASSERT_TRUE(whole);
    GameObject* first = whole->target.get();

    PlanChoice choice(candidates, {});
    long share = 1;
    ASSERT_FALSE(choice.advance(planner, share));
    level.h.engine().destroy(first);
    level.h.step();
    bool made = false;
    for (int frame = 0; !made && frame < 1000; ++frame) {
        const Planner now(level.h.engine(), *level.cannon, *level.point, 20.0f, &level.wind);
        share = 200;
        made = choice.advance(now, share);
    }
    ASSERT_TRUE(made);
    ASSERT_TRUE(choice.plan());
    EXPECT_NE(choice.plan()->target.get(), nullptr);
    EXPECT_NE(choice.plan()->target.get(), first);
}

TEST(AutoplayWind, ASearchThroughTheWindGoesOnWhereItStoppedAndStartsNearItsLastSolution) {
    WindLevel level;
    const Planner planner(level.h.engine(), *level.cannon, *level.point, 20.0f, &level.wind);
    const Ballistics& ballistics = planner.ballistics();
    const auto windOnly = level.reachedThroughWind(ballistics);
    ASSERT_TRUE(windOnly) << "no point past level 23's wind zone is reached through it";
    const glm::vec3 at = *windOnly;
    const auto bent = ballistics.solveThroughWind(at, {level.cannon->YRotation, -20.0f});
    ASSERT_TRUE(bent);
    EXPECT_TRUE(bent->throughWind);

    // Seven flights at a time, it ends where the search in one go ends.
    WindSearch inSteps(at, {level.cannon->YRotation, -20.0f});
    int calls = 0;
    for (long share = 7; !inSteps.advance(ballistics, share); share = 7) ++calls;
    EXPECT_GT(calls, 100);
    const auto stepped = inSteps.result(ballistics);
    ASSERT_TRUE(stepped);
    EXPECT_TRUE(sameAim(stepped->angles, bent->angles));

    // From the last solution it needs no grid: a few dozen flights.
    WindSearch again(at, {level.cannon->YRotation, -20.0f}, bent->angles);
    again.onlyAroundLast();
    const long before = ballistics.flightsStepped();
    long unlimited = 1 << 20;
    ASSERT_TRUE(again.advance(ballistics, unlimited));
    EXPECT_LE(ballistics.flightsStepped() - before, 60);
    const auto near = again.result(ballistics);
    ASSERT_TRUE(near);
    EXPECT_LE(ballistics.missDistance(near->angles, at), 0.6f);
}

}  // namespace
}  // namespace cc::test
