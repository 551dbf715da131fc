// Wind zones: which ball the zone drives, its on and off rhythm with what
// goes off with it, a pooled ball fired again, and the data errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/wind.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_error.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "shooting/cannon_ball_control.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc {
namespace {

using test::Harness;

const glm::vec3 kWind(8.0f, 0.0f, 0.0f);

// A fan 10 ahead of the origin blowing along +X: the zone is a capsule 6 long
// across the balls' way, with its particles under the fan's child 1.
std::string windScene(bool switching, float wait = 1.0f, const std::string& zoneCollider = "") {
    const std::string collider = zoneCollider.empty()
                                     ? R"({"type": "CapsuleCollider", "isTrigger": true, "radius": 1.5, "height": 6, "direction": 0})"
                                     : zoneCollider;
    return R"({"objects": [{"name": "Fan", "position": [0, 3, -10],
        "components": [{"type": "Animator", "controller": "wind_fan"}],
        "children": [
          {"name": "Zone", "components": [)" +
           collider + R"(,
             {"type": "Wind", "Vector3Direction": [8, 0, 0], "WaitTime": )" +
           std::to_string(wait) + R"(, "SwitchEnable": )" + (switching ? "true" : "false") + R"(},
             {"type": "AudioSource", "clip": "wind", "loop": true, "playOnAwake": true}]},
          {"name": "Gust", "children": [{"name": "Particles", "components": [{"type": "ParticleSystem", "rateOverTime": 40}]}]}]},
        {"name": "Muzzle", "position": [0, 20, 0], "rotation": [0, 90, 0]}]})";
}

// A ball thrown straight at the zone from 6 in front of it.
RigidBody& throwBall(Harness& h, const std::string& name) {
    GameObject* ball = h.engine().instantiate("ball_red", glm::vec3(0, 3, -4), glm::quat(1, 0, 0, 0));
    ball->setName(name);
    ball->setActive(true);
    RigidBody& rb = *ball->getComponent<RigidBody>();
    rb.setVelocity({0, 0, -12});
    return rb;
}

// Read after a world step, which adds one step of gravity to the wind's velocity.
bool drivenByWind(const RigidBody& rb) { return glm::distance(rb.velocity(), kWind) < 0.3f; }

Wind& zone(Harness& h) { return *h.obj("Fan/Zone").getComponent<Wind>(); }

TEST(Wind, OfTwoBallsInARowOnlyTheSecondIsDriven) {
    Harness h(test::gameAssets());
    h.loadString(windScene(false));
    h.step();
    RigidBody& first = throwBall(h, "First");
    h.stepSeconds(0.5);
    ASSERT_TRUE(drivenByWind(first)) << "the zone did not take the first ball";
    RigidBody& second = throwBall(h, "Second");
    h.stepSeconds(0.7);
    EXPECT_TRUE(drivenByWind(second));
    EXPECT_EQ(zone(h).BallObject.get(), &second.gameObject());
    // Let go, the first falls under gravity from the wind's speed.
    EXPECT_LT(first.velocity().y, -2.0f);
    EXPECT_NEAR(first.velocity().x, kWind.x, 0.1f);
    // The second stays driven after it has left the zone, as long as no other ball comes.
    h.stepSeconds(1.0);
    EXPECT_GT(second.gameObject().transform().position().x, 4.0f);
    EXPECT_TRUE(drivenByWind(second));
}

TEST(Wind, ABallComingWhileTheZoneIsOffPassesAndOneTakenBeforeStaysDriven) {
    Harness h(test::gameAssets());
    h.loadString(windScene(true, 1.0f));
    h.step();
    RigidBody& early = throwBall(h, "Early");
    h.stepSeconds(0.6);
    ASSERT_TRUE(drivenByWind(early));
    h.stepSeconds(0.6);  // the zone is off from 1 s to 2 s
    ASSERT_FALSE(zone(h).isOn());
    EXPECT_TRUE(drivenByWind(early)) << "the zone let go of its ball when it switched off";
    RigidBody& late = throwBall(h, "Late");
    h.stepSeconds(0.6);
    EXPECT_FALSE(drivenByWind(late));
    EXPECT_LT(late.gameObject().transform().position().z, -11.0f) << "the ball did not fly through the zone";
    EXPECT_EQ(zone(h).BallObject.get(), &early.gameObject());
}

struct Phase {
    double at;
    bool on;
};

TEST(Wind, SwitchesOffForOnePhaseAndOnForTwoWithItsParticlesAnimationAndSound) {
    Harness h(test::gameAssets());
    h.loadString(windScene(true, 1.0f));
    h.step();
    Wind& w = zone(h);
    const double start = h.engine().time().time;
    const std::vector<Phase> phases = {{0.5, true}, {1.5, false}, {2.5, true},  {3.5, true},
                                       {4.5, false}, {5.5, true}, {6.5, true}, {7.5, false}};
    std::vector<bool> predicted;
    for (const Phase& p : phases) predicted.push_back(w.onAt(start + p.at));
    for (size_t i = 0; i < phases.size(); ++i) {
        h.stepSeconds(start + phases[i].at - h.engine().time().time);
        const bool on = phases[i].on;
        EXPECT_EQ(w.isOn(), on) << "at " << phases[i].at << " s";
        EXPECT_EQ(predicted[i], on) << "foreseen for " << phases[i].at << " s";
        EXPECT_EQ(h.obj("Fan/Zone").getComponent<Collider>()->enabled(), on);
        EXPECT_EQ(h.engine().find("Fan/Gust/Particles") != nullptr, on);
        EXPECT_EQ(h.obj("Fan").getComponent<Animator>()->enabled, on);
        EXPECT_EQ(h.obj("Fan/Zone").getComponent<AudioSource>()->enabled(), on);
    }
}

TEST(Wind, AZoneThatDoesNotSwitchStaysOn) {
    Harness h(test::gameAssets());
    h.loadString(windScene(false, 1.0f));
    for (int i = 0; i < 10; ++i) {
        h.stepSeconds(0.5);
        ASSERT_TRUE(zone(h).isOn());
    }
    EXPECT_TRUE(zone(h).onAt(h.engine().time().time + 100.0));
}

TEST(Wind, ACapturedBallFiredAgainFromTheCannonFliesWhereTheCannonAims) {
    Harness h(test::gameAssets());
    h.loadString(windScene(false));
    h.step();
    RigidBody& ball = throwBall(h, "Pooled");
    h.stepSeconds(0.5);
    ASSERT_TRUE(drivenByWind(ball));
    // The pool fires it again: back to the firing point, launched along its forward.
    CannonBallControl::PointPoolSpheres = Handle<GameObject>(&h.obj("Muzzle"));
    ball.gameObject().setActive(false);
    ball.gameObject().setActive(true);
    h.stepSeconds(0.1);
    const glm::vec3 forward = h.obj("Muzzle").transform().forward();
    EXPECT_GT(glm::dot(glm::normalize(ball.velocity()), forward), 0.99f)
        << "the wind still drives a ball the cannon fired again";
    EXPECT_EQ(zone(h).BallObject.get(), nullptr);
}

struct BadZone {
    const char* name;
    std::string scene;
    const char* problem;
};

class WindData : public ::testing::TestWithParam<BadZone> {};

TEST_P(WindData, BadDataStopsTheLoadNamingTheZone) {
    Harness h(test::gameAssets());
    try {
        h.loadString(GetParam().scene, "windlevel");
        FAIL() << "the zone loaded";
    } catch (const SceneError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("object \"Zone\""), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, WindData,
    ::testing::Values(
        BadZone{"NoCollider",
                R"({"objects": [{"name": "Zone", "components": [{"type": "Wind", "Vector3Direction": [1, 0, 0]}]}]})",
                "no trigger collider"},
        BadZone{"SolidCollider", windScene(false, 1.0f, R"({"type": "BoxCollider", "size": [6, 3, 3]})"),
                "not a trigger"},
        BadZone{"SwitchingWithoutTime", windScene(true, 0.0f), "WaitTime"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- level 22, seen from the cannon

// Whether a line from the eye reaches a point of the box before anything that hides it (see-through things
// let it on).
bool seen(Harness& h, const glm::vec3& eye, const GameObject& box, const glm::vec3& point) {
    PhysicsSystem& physics = *h.engine().system<PhysicsSystem>();
    const glm::vec3 dir = glm::normalize(point - eye);
    glm::vec3 from = eye;
    for (int passes = 0; passes < 8; ++passes) {
        auto hit = physics.rayCast(from, dir, glm::length(point - from) + 0.1f, kAllLayers, true);
        if (!hit || !hit->collider) return false;
        const GameObject& o = hit->collider->gameObject();
        if (&o == &box) return true;
        const MeshRenderer* r = o.getComponent<MeshRenderer>();
        const bool seeThrough = r && r->sharedMaterial() && r->sharedMaterial()->shader() == ShaderKind::Transparent;
        if (!seeThrough) return false;
        from = hit->point + dir * 0.01f;
    }
    return false;
}

// The cannon held, back from the view of the boxes: every box shows some of itself, its top or its middle,
// the sheltered ones too.
TEST(WindLevel, EveryBoxOfLevel22ShowsFromTheCannon) {
    Harness h(test::gameAssets());
    h.load("22");
    h.step();
    SetactiveUpdateControl::ActivateUpdateControlFunc(false);
    h.stepSeconds(5.0);
    const glm::vec3 eye = Camera::main()->transform().position();
    int boxes = 0;
    for (const char* tag : {"redBoxes", "greenBoxes", "blueBoxes"})
        for (GameObject* box : h.engine().findAllWithTag(tag)) {
            ++boxes;
            const glm::vec3 c = box->transform().position();
            bool any = false;
            for (const glm::vec3& p : {c, c + glm::vec3(0, 0.45f, 0), c + glm::vec3(-0.4f, 0.45f, 0.4f),
                                       c + glm::vec3(0.4f, 0.45f, 0.4f)})
                any = any || seen(h, eye, *box, p);
            EXPECT_TRUE(any) << tag << " at " << c.x << ", " << c.y << ", " << c.z << " is hidden";
        }
    EXPECT_GE(boxes, 6);
}

}  // namespace
}  // namespace cc
