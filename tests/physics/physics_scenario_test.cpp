// Physics through real objects, components and behaviours, stepped on the harness's fixed clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_library.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "support/harness.h"

namespace cc {
namespace {

using test::Harness;

// Writes down every contact and trigger hook its object gets; can destroy or hide things from inside them.
class HookRecorder : public Behaviour {
public:
    std::vector<std::string> contacts;  // other object's tag
    std::vector<Contact> details;
    std::vector<std::string> enters, exits;
    bool destroySelfOnContact = false;
    bool hideOtherOnContact = false;
    bool destroyOtherOnContact = false;

    void onContact(const Contact& c) override {
        contacts.push_back(c.object->tag());
        details.push_back(c);
        if (contacts.size() > 1) return;  // acts on its first touch only
        if (destroySelfOnContact) engine().destroy(&gameObject());
        if (hideOtherOnContact) c.object->setActive(false);
        if (destroyOtherOnContact) engine().destroy(c.object);
    }
    bool destroyEnteringOnTrigger = false;
    bool hideSelfOnTrigger = false;
    void onTriggerEnter(Collider& other) override {
        enters.push_back(other.gameObject().name());
        if (destroyEnteringOnTrigger) engine().destroy(&other.gameObject());
        if (hideSelfOnTrigger) gameObject().setActive(false);
    }
    void onTriggerExit(Collider& other) override { exits.push_back(other.gameObject().name()); }
};
CC_REGISTER_COMPONENT(HookRecorder) {}

// The pooled ball's launch: placed at the muzzle at rest when activated, pushed on the next physics step.
class LaunchedBall : public Behaviour {
public:
    glm::vec3 muzzle{0.0f, 1.0f, 0.0f};
    glm::vec3 aim{0.0f, 0.0f, -1.0f};
    float impulse = 20.0f;
    bool pending = false;
    int launches = 0;

    void onActivate() override {
        transform().setPose(muzzle, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* rb = gameObject().getComponent<RigidBody>()) rb->setVelocity(glm::vec3(0.0f));
        pending = true;
    }
    void onPhysicsStep() override {
        if (!pending) return;
        gameObject().getComponent<RigidBody>()->addForce(aim * impulse, ForceMode::Impulse);
        pending = false;
        ++launches;
    }
};

// Carries its kinematic body along +X at a steady speed.
class Carrier : public Behaviour {
public:
    float speed = 2.0f;
    void onPhysicsStep() override {
        RigidBody* rb = gameObject().getComponent<RigidBody>();
        rb->movePosition(rb->position() + glm::vec3(speed * time().delta, 0.0f, 0.0f));
    }
};

// The most components waiting for a sync when its frame hook came.
class SyncWatcher : public Behaviour {
public:
    std::size_t mostQueued = 0;
    void onFrame() override {
        mostQueued = std::max(mostQueued, engine().system<PhysicsSystem>()->queuedSyncs());
    }
};
CC_REGISTER_COMPONENT(SyncWatcher) {}

struct PhysicsScenario : ::testing::Test {
    Harness h;
    Engine& engine() { return h.engine(); }

    GameObject& object(const std::string& name, glm::vec3 position, const std::string& tag = "Untagged",
                       GameObject* parent = nullptr) {
        GameObject& o = engine().createObject(name, parent);
        o.setTag(tag);
        o.transform().setPosition(position);
        return o;
    }
    GameObject& floor() {
        GameObject& f = object("floor", {0.0f, -0.5f, 0.0f}, "floor");
        f.addComponent<BoxCollider>().setSize({40.0f, 1.0f, 40.0f});
        return f;
    }
    GameObject& crate(const std::string& name, glm::vec3 position, const std::string& tag = "redBoxes") {
        GameObject& c = object(name, position, tag);
        c.addComponent<RigidBody>();
        c.addComponent<BoxCollider>();
        return c;
    }
    GameObject& ball(const std::string& name, glm::vec3 position) {
        GameObject& b = object(name, position, "ball");
        b.addComponent<RigidBody>();
        b.addComponent<SphereCollider>().setRadius(0.25f);
        return b;
    }
    PhysicsSystem& physics() { return *engine().system<PhysicsSystem>(); }
    void physicsSteps(int n) { h.step(2 * n); }  // frames of 0.01 s, steps of 0.02 s
};

TEST_F(PhysicsScenario, BallImpulseAndContactHookOncePerTouchWithTheOtherTag) {
    floor();
    GameObject& box = crate("box", {0.0f, 0.5f, -6.0f});
    auto& boxHooks = box.addComponent<HookRecorder>();
    GameObject& shot = ball("ball", {0.0f, 5.0f, 5.0f});
    auto& hooks = shot.addComponent<HookRecorder>();
    shot.setActive(false);
    auto& launch = shot.addComponent<LaunchedBall>();
    launch.muzzle = {0.0f, 0.5f, 0.0f};
    shot.setActive(true);
    physicsSteps(1);
    EXPECT_EQ(launch.launches, 1);
    EXPECT_NEAR(shot.getComponent<RigidBody>()->velocity().z, -20.0f, 0.5f);
    physicsSteps(60);
    // Each side heard of the other once, with its tag; the floor, touched once the ball drops, counts once too.
    ASSERT_FALSE(hooks.contacts.empty());
    EXPECT_EQ(std::count(hooks.contacts.begin(), hooks.contacts.end(), "redBoxes"), 1);
    EXPECT_LE(std::count(hooks.contacts.begin(), hooks.contacts.end(), "floor"), 1);
    EXPECT_EQ(std::count(boxHooks.contacts.begin(), boxHooks.contacts.end(), "ball"), 1);
    const Contact& hit = hooks.details[static_cast<std::size_t>(
        std::find(hooks.contacts.begin(), hooks.contacts.end(), "redBoxes") - hooks.contacts.begin())];
    EXPECT_EQ(hit.object, &box);
    EXPECT_EQ(hit.collider, box.getComponent<Collider>());
    EXPECT_NEAR(hit.point.z, -5.5f, 0.25f);  // at the box's near face
    EXPECT_GT(hit.normal.z, 0.9f);           // pointing from the box back to the ball
    EXPECT_LT(hit.relativeVelocity.z, -15.0f);  // the ball came at it fast
    // The box was knocked away from the ball.
    EXPECT_LT(box.transform().position().z, -6.05f);
}

TEST_F(PhysicsScenario, BallDoesNotTunnelThroughABoxAtTheStep) {
    GameObject& wall = object("wall", {0.0f, 1.0f, -5.0f});
    wall.addComponent<BoxCollider>();
    GameObject& shot = ball("ball", {0.0f, 1.0f, 0.0f});
    shot.getComponent<RigidBody>()->setUseGravity(false);
    auto& hooks = shot.addComponent<HookRecorder>();
    shot.getComponent<RigidBody>()->addForce({0.0f, 0.0f, -20.0f}, ForceMode::Impulse);
    physicsSteps(50);
    EXPECT_GT(shot.transform().position().z, -4.5f);
    EXPECT_EQ(hooks.contacts.size(), 1u);
}

TEST_F(PhysicsScenario, TriggerEntryExitAndAlreadyInside) {
    GameObject& zone = object("zone", {0.0f, 1.0f, 0.0f});
    auto& volume = zone.addComponent<BoxCollider>();
    volume.setSize({2.0f, 2.0f, 2.0f});
    volume.setTrigger(true);
    auto& zoneHooks = zone.addComponent<HookRecorder>();
    GameObject& shot = ball("ball", {-4.0f, 1.0f, 0.0f});
    shot.getComponent<RigidBody>()->setUseGravity(false);
    shot.getComponent<RigidBody>()->setVelocity({4.0f, 0.0f, 0.0f});
    auto& ballHooks = shot.addComponent<HookRecorder>();
    physicsSteps(100);
    EXPECT_EQ(zoneHooks.enters, std::vector<std::string>{"ball"});
    EXPECT_EQ(zoneHooks.exits, std::vector<std::string>{"ball"});
    EXPECT_EQ(ballHooks.enters, std::vector<std::string>{"zone"});
    EXPECT_EQ(ballHooks.exits, std::vector<std::string>{"zone"});
    EXPECT_TRUE(zoneHooks.contacts.empty());
    EXPECT_GT(shot.transform().position().x, 3.0f);
    shot.setActive(false);

    // A blast volume that is switched on around a resting box finds it at once; a switch-off is no exit.
    floor();
    GameObject& resting = crate("resting", {6.0f, 0.5f, 0.0f});
    auto& restingHooks = resting.addComponent<HookRecorder>();
    GameObject& blast = object("blast", {6.0f, 0.5f, 0.0f});
    auto& blastVolume = blast.addComponent<SphereCollider>();
    blastVolume.setRadius(2.0f);
    blastVolume.setTrigger(true);
    blastVolume.setEnabled(false);
    auto& blastHooks = blast.addComponent<HookRecorder>();
    physicsSteps(150);
    ASSERT_TRUE(resting.getComponent<RigidBody>()->isSleeping());
    EXPECT_TRUE(blastHooks.enters.empty());
    blastVolume.setEnabled(true);
    physicsSteps(1);
    EXPECT_EQ(blastHooks.enters, std::vector<std::string>{"resting"});  // a static trigger ignores the floor
    EXPECT_EQ(restingHooks.enters, std::vector<std::string>{"blast"});
    blastVolume.setEnabled(false);
    physicsSteps(2);
    EXPECT_TRUE(blastHooks.exits.empty());
    blastVolume.setEnabled(true);
    physicsSteps(1);
    EXPECT_EQ(std::count(blastHooks.enters.begin(), blastHooks.enters.end(), "resting"), 2);
}

// Queries between steps see what code moved since the last step, however it moved: the object itself, an
// ancestor, a new parent; asleep or static.
TEST_F(PhysicsScenario, QueriesSeeWhatCodeMovedInTheSameFrame) {
    struct Case {
        const char* name;
        bool body;
        bool underHolder;
        void (*move)(GameObject& target, GameObject& holder);
    };
    const Case cases[] = {
        {"sleeping body by its transform", true, false, [](GameObject& t, GameObject&) { t.transform().setPosition({4, 0.5f, 0}); }},
        {"static collider by its transform", false, false, [](GameObject& t, GameObject&) { t.transform().setPosition({4, 0.5f, 0}); }},
        {"sleeping body by its parent", true, true, [](GameObject&, GameObject& p) { p.transform().translate({4, 0, 0}); }},
        {"static collider by its parent", false, true, [](GameObject&, GameObject& p) { p.transform().translate({4, 0, 0}); }},
        {"body put under a moved parent", true, false, [](GameObject& t, GameObject& p) {
             p.transform().translate({4, 0, 0});
             t.setParent(&p, false);
         }},
    };
    floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = object("holder", {0, 0, 0});
        GameObject& target = object("target", {0, 0.5f, 0}, "redBoxes", c.underHolder ? &holder : nullptr);
        if (c.body) target.addComponent<RigidBody>();
        target.addComponent<BoxCollider>();
        physicsSteps(120);
        if (c.body) {
            ASSERT_TRUE(target.getComponent<RigidBody>()->isSleeping());
        }
        c.move(target, holder);
        ASSERT_NEAR(target.transform().position().x, 4.0f, 1e-4f);
        const auto hit = physics().rayCast({4, 5, 0}, {0, -1, 0}, 10.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->collider->gameObject(), &target);
        EXPECT_NEAR(hit->point.y, 1.0f, 0.01f);
        const auto old = physics().rayCast({0, 5, 0}, {0, -1, 0}, 10.0f);
        ASSERT_TRUE(old);
        EXPECT_EQ(&old->collider->gameObject(), engine().find("floor"));
        const auto near = physics().overlapSphere({4, 0.5f, 0}, 0.1f);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(&near[0]->gameObject(), &target);
        engine().destroy(&target);
        engine().destroy(&holder);
        h.step();
    }
}

// A query syncs only what changed since the last sync: after a step in which code moved nothing, none at all.
TEST_F(PhysicsScenario, QueriesSyncOnlyWhatCodeChanged) {
    floor();
    std::vector<GameObject*> crates;
    for (int i = 0; i < 20; ++i) crates.push_back(&crate("crate", {2.0f * static_cast<float>(i), 0.5f, 0}));
    physicsSteps(120);
    const std::uint64_t settled = physics().syncCount();
    ASSERT_TRUE(physics().rayCast({0, 5, 0}, {0, -1, 0}, 10.0f));
    physics().overlapSphere({2, 0.5f, 0}, 1.0f);
    EXPECT_EQ(physics().syncCount(), settled);

    crates[3]->transform().setPosition({6, 3.5f, 0});  // lifted in place
    const auto hit = physics().rayCast({6, 5, 0}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 4.0f, 0.01f);
    EXPECT_EQ(physics().syncCount(), settled + 2);  // its body and its collider, nothing else
    physics().rayCast({6, 5, 0}, {0, -1, 0}, 10.0f);
    EXPECT_EQ(physics().syncCount(), settled + 2);

    // A new layer reaches masked queries at once.
    const int boxes = engine().scenes().project().layerIndex("boxes");
    ASSERT_GE(boxes, 0);
    crates[5]->setLayer(boxes);
    const auto masked = physics().rayCast({10, 5, 0}, {0, -1, 0}, 10.0f, 1u << boxes);
    ASSERT_TRUE(masked);
    EXPECT_EQ(&masked->collider->gameObject(), crates[5]);
    EXPECT_EQ(physics().syncCount(), settled + 4);
}

// What the step moved is written back without a sync queued for it, and boxes under a turned and moved
// holder stand where the world put them.
TEST_F(PhysicsScenario, BodiesTheStepMovedQueueNoSyncAndTheirHolderPoseIsUndone) {
    floor();
    GameObject& holder = object("holder", {1.0f, 2.0f, -1.0f});
    holder.transform().setRotation(glm::angleAxis(0.6f, glm::normalize(glm::vec3(0.2f, 1.0f, 0.1f))));
    std::vector<GameObject*> crates;
    for (int i = 0; i < 6; ++i) {
        GameObject& c = crate("crate", {0.0f, 0.0f, 0.0f}, "redBoxes");
        c.setParent(&holder, false);
        c.transform().setLocalPosition({1.5f * static_cast<float>(i) - 4.0f, 1.0f, 0.5f});
        crates.push_back(&c);
    }
    physicsSteps(1);  // their first sync
    // Frame hooks run after the frame's steps: what is queued then came from the steps.
    SyncWatcher& watcher = object("watcher", {0.0f, 0.0f, 0.0f}).addComponent<SyncWatcher>();
    physicsSteps(40);
    EXPECT_EQ(watcher.mostQueued, 0u);
    for (GameObject* c : crates) {
        EXPECT_LT(glm::distance(c->transform().position(), c->getComponent<RigidBody>()->position()), 1e-4f);
        EXPECT_LT(c->transform().position().y, 1.0f);  // fallen from 3 to the floor
    }
}

TEST_F(PhysicsScenario, LayerMatrixFromProjectSettingsAndMaskedQueries) {
    const ProjectSettings& project = engine().scenes().project();
    const int balls = project.layerIndex("balls");
    const int boxes = project.layerIndex("boxes");
    ASSERT_GE(balls, 0);
    ASSERT_GE(boxes, 0);
    floor();
    // The fixture project lets balls pass through balls.
    GameObject& lower = ball("lower", {0.0f, 0.25f, 0.0f});
    lower.setLayer(balls);
    GameObject& upper = ball("upper", {0.0f, 2.0f, 0.0f});
    upper.setLayer(balls);
    GameObject& plain = ball("plain", {0.0f, 4.0f, 0.0f});
    physicsSteps(100);
    EXPECT_NEAR(upper.transform().position().y, 0.25f, 0.02f);  // fell through "lower" onto the floor
    EXPECT_NEAR(plain.transform().position().y, 0.75f, 0.02f);   // rests on top of them

    // Queries take layer masks.
    GameObject& box = crate("box", {3.0f, 0.5f, 0.0f});
    box.setLayer(boxes);
    physicsSteps(1);
    const auto near = physics().overlapSphere({3.0f, 0.5f, 0.0f}, 1.0f, 1u << boxes);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(&near[0]->gameObject(), &box);
    EXPECT_TRUE(physics().overlapSphere({3.0f, 0.5f, 0.0f}, 1.0f, 1u << balls).empty());
    const auto both = physics().overlapSphere({0.0f, 0.25f, 0.0f}, 0.2f);
    ASSERT_EQ(both.size(), 2u);  // two balls on one spot, in creation order
    EXPECT_EQ(&both[0]->gameObject(), &lower);
    EXPECT_EQ(&both[1]->gameObject(), &upper);
    auto hit = physics().rayCast({3.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, 1u << boxes);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &box);
    EXPECT_NEAR(hit->distance, 4.0f, 0.05f);
    hit = physics().rayCast({3.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, 1u << 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &engine().find("floor")->transform().gameObject());

    // Changing the matrix at run time takes effect at the next step.
    engine().scenes().project().setLayersCollide(balls, 0, false);
    physicsSteps(50);
    EXPECT_LT(lower.transform().position().y, -1.0f);
    EXPECT_GT(plain.transform().position().y, 0.0f);
}

TEST_F(PhysicsScenario, ExplosionPushesBodiesInsideTheRadiusMoreWhenNearer) {
    floor();
    std::vector<GameObject*> crates;
    const float distances[] = {1.5f, 3.0f, 4.5f, 7.0f};
    for (int i = 0; i < 4; ++i)
        crates.push_back(&crate("c" + std::to_string(i), {distances[i], 0.5f, static_cast<float>(i) * 0.0f}));
    physicsSteps(150);
    const glm::vec3 centre(0.0f, 0.5f, 0.0f);
    const float radius = 5.0f;
    for (Collider* c : physics().overlapSphere(centre, radius))
        if (RigidBody* rb = c->attachedRigidbody()) rb->addExplosionForce(10.0f, centre, radius, 0.0f, ForceMode::Impulse);
    std::vector<float> speeds;
    for (GameObject* c : crates) speeds.push_back(glm::length(c->getComponent<RigidBody>()->velocity()));
    EXPECT_GT(speeds[0], speeds[1]);
    EXPECT_GT(speeds[1], speeds[2]);
    EXPECT_GT(speeds[2], 0.0f);
    EXPECT_EQ(speeds[3], 0.0f);
    physicsSteps(10);
    EXPECT_GT(crates[0]->transform().position().x, 1.6f);
    EXPECT_NEAR(crates[3]->transform().position().x, 7.0f, 1e-4f);
}

TEST_F(PhysicsScenario, KinematicCarrierPushesABox) {
    floor();
    GameObject& carrier = object("carrier", {-2.0f, 0.5f, 0.0f});
    auto& rb = carrier.addComponent<RigidBody>();
    rb.setKinematic(true);
    carrier.addComponent<BoxCollider>().setSize({1.0f, 1.0f, 2.0f});
    GameObject& box = crate("box", {0.0f, 0.5f, 0.0f});
    physicsSteps(150);
    ASSERT_TRUE(box.getComponent<RigidBody>()->isSleeping());
    carrier.addComponent<Carrier>().speed = 2.0f;
    physicsSteps(100);
    EXPECT_NEAR(carrier.transform().position().x, 2.0f, 0.05f);  // the transform follows the body
    EXPECT_GT(box.transform().position().x, 2.4f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.1f);
}

TEST_F(PhysicsScenario, DeactivateActivateRelaunchesThePooledBall) {
    floor();
    GameObject& shot = ball("ball", {0.0f, 0.25f, 0.0f});
    auto& hooks = shot.addComponent<HookRecorder>();
    auto& launch = shot.addComponent<LaunchedBall>();
    launch.muzzle = {0.0f, 3.0f, 0.0f};
    launch.aim = {1.0f, 0.0f, 0.0f};
    launch.pending = false;
    physicsSteps(30);
    ASSERT_EQ(hooks.contacts, std::vector<std::string>{"floor"});
    shot.getComponent<RigidBody>()->setVelocity({0.0f, 0.0f, 5.0f});
    physicsSteps(1);

    // The pool's shot: off and on in one physics hook; the activation hook places it, the next step pushes.
    shot.setActive(false);
    EXPECT_TRUE(physics().overlapSphere(shot.transform().position(), 0.1f, 1u << 0).empty() ||
                &physics().overlapSphere(shot.transform().position(), 0.1f, 1u << 0)[0]->gameObject() != &shot);
    shot.setActive(true);
    EXPECT_EQ(shot.transform().position(), launch.muzzle);
    EXPECT_EQ(shot.getComponent<RigidBody>()->velocity(), glm::vec3(0.0f));
    physicsSteps(1);
    EXPECT_EQ(launch.launches, 1);
    const glm::vec3 v = shot.getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 20.0f, 0.01f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);  // nothing left of the old flight
    EXPECT_NEAR(shot.transform().position().y, 3.0f, 0.05f);
    physicsSteps(60);
    EXPECT_EQ(hooks.contacts, (std::vector<std::string>{"floor", "floor"}));  // landing again is a new touch
}

TEST_F(PhysicsScenario, DestroyingOrHidingObjectsInsideContactHooksIsSafe) {
    floor();
    // A ball that destroys itself in its own hook, one that destroys what it hits, one that hides it.
    struct Row {
        const char* name;
        float x;
    };
    std::vector<GameObject*> shots;
    std::vector<GameObject*> crates;
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i) * 4.0f;
        crates.push_back(&crate("crate" + std::to_string(i), {x, 0.5f, 0.0f}));
        crates.back()->addComponent<HookRecorder>();
        GameObject& b = ball("ball" + std::to_string(i), {x, 3.0f, 0.0f});
        auto& r = b.addComponent<HookRecorder>();
        r.destroySelfOnContact = i == 0;
        r.destroyOtherOnContact = i == 1;
        r.hideOtherOnContact = i == 2;
        shots.push_back(&b);
    }
    Handle<GameObject> self(shots[0]), hit(crates[1]);
    physicsSteps(100);
    EXPECT_FALSE(self);
    EXPECT_FALSE(hit);
    EXPECT_FALSE(crates[2]->activeInHierarchy());
    // The crate under the self-destroying ball still heard of it; the others were told before they went.
    EXPECT_EQ(crates[0]->getComponent<HookRecorder>()->contacts, (std::vector<std::string>{"floor", "ball"}));
    EXPECT_EQ(crates[2]->getComponent<HookRecorder>()->contacts, (std::vector<std::string>{"floor", "ball"}));
    // The survivors fell on: the ball whose crate vanished lands on the floor.
    EXPECT_NEAR(shots[1]->transform().position().y, 0.25f, 0.05f);
    EXPECT_NEAR(shots[2]->transform().position().y, 0.25f, 0.05f);
    crates[2]->setActive(true);  // back in the world where it was, inside the ball: they are pushed apart
    physicsSteps(30);
    EXPECT_GT(std::abs(shots[2]->transform().position().x - crates[2]->transform().position().x) +
                  std::abs(shots[2]->transform().position().y - crates[2]->transform().position().y),
              0.5f);
}

TEST_F(PhysicsScenario, DestroyingOrHidingInsideTriggerHooksIsSafe) {
    // One blast volume destroys whatever enters; another hides itself on its first guest. Several guests arrive
    // in the same step, so later events of that step name objects that earlier hooks already dealt with.
    GameObject& blast = object("blast", {0.0f, 0.0f, 0.0f});
    auto& blastVolume = blast.addComponent<BoxCollider>();
    blastVolume.setSize({6.0f, 2.0f, 2.0f});
    blastVolume.setTrigger(true);
    blast.addComponent<HookRecorder>().destroyEnteringOnTrigger = true;
    GameObject& shy = object("shy", {0.0f, 0.0f, 10.0f});
    auto& shyVolume = shy.addComponent<BoxCollider>();
    shyVolume.setSize({6.0f, 2.0f, 2.0f});
    shyVolume.setTrigger(true);
    auto& shyHooks = shy.addComponent<HookRecorder>();
    shyHooks.hideSelfOnTrigger = true;
    std::vector<Handle<HookRecorder>> guests;
    for (int i = 0; i < 3; ++i) {
        for (float z : {0.0f, 10.0f}) {
            GameObject& g = ball("guest" + std::to_string(i) + "_" + std::to_string(static_cast<int>(z)),
                                 {static_cast<float>(i) * 2.0f - 2.0f, 3.0f, z});
            g.getComponent<RigidBody>()->setUseGravity(false);
            g.getComponent<RigidBody>()->setVelocity({0.0f, -10.0f, 0.0f});
            guests.emplace_back(&g.addComponent<HookRecorder>());
        }
    }
    physicsSteps(30);
    EXPECT_EQ(blast.getComponent<HookRecorder>()->enters.size(), 3u);
    EXPECT_EQ(shyHooks.enters.size(), 1u);  // hidden after the first: the other two arrivals skip it
    EXPECT_FALSE(shy.activeSelf());
    int survivors = 0;
    for (const Handle<HookRecorder>& g : guests) {
        if (!g) continue;  // destroyed by the blast
        ++survivors;
        EXPECT_EQ(g->enters, std::vector<std::string>{"shy"});  // still told, though the volume hid meanwhile
    }
    EXPECT_EQ(survivors, 3);
    int alive = 0;
    for (const char* name : {"guest0_0", "guest1_0", "guest2_0"}) alive += engine().find(name) != nullptr;
    EXPECT_EQ(alive, 0);
    for (const char* name : {"guest0_10", "guest1_10", "guest2_10"}) {
        ASSERT_NE(engine().find(name), nullptr);
        EXPECT_LT(engine().find(name)->transform().position().y, -2.0f);  // passed on through
    }
}

TEST_F(PhysicsScenario, ChildCollidersFormOneBodyAndReportToChildAndBody) {
    floor();
    GameObject& cart = object("cart", {0.0f, 2.0f, 0.0f});
    cart.addComponent<RigidBody>();
    auto& cartHooks = cart.addComponent<HookRecorder>();
    GameObject& left = object("left", {-1.0f, 2.0f, 0.0f}, "Untagged", &cart);
    left.addComponent<SphereCollider>();
    auto& leftHooks = left.addComponent<HookRecorder>();
    GameObject& right = object("right", {1.0f, 2.0f, 0.0f}, "Untagged", &cart);
    right.addComponent<SphereCollider>();
    ASSERT_EQ(cart.getComponent<RigidBody>()->colliders().size(), 2u);
    EXPECT_EQ(left.getComponent<Collider>()->attachedRigidbody(), cart.getComponent<RigidBody>());
    physicsSteps(100);
    // Both wheels rest on the floor, carried together by one body.
    EXPECT_NEAR(left.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(right.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::distance(left.transform().position(), right.transform().position()), 2.0f, 1e-3f);
    EXPECT_EQ(leftHooks.contacts, std::vector<std::string>{"floor"});
    EXPECT_EQ(cartHooks.contacts, (std::vector<std::string>{"floor", "floor"}));  // one per wheel
}

TEST_F(PhysicsScenario, ReparentedColliderChangesBodies) {
    floor();
    GameObject& cart = object("cart", {0.0f, 0.5f, 0.0f});
    cart.addComponent<RigidBody>();
    cart.addComponent<BoxCollider>();
    GameObject& plank = object("plank", {5.0f, 3.0f, 0.0f});  // static, in the air
    auto& plankCollider = plank.addComponent<BoxCollider>();
    plankCollider.setSize({1.0f, 0.2f, 1.0f});
    physicsSteps(5);
    EXPECT_EQ(plankCollider.attachedRigidbody(), nullptr);
    plank.setParent(&cart);  // keeps its world pose: the cart now carries a plank three units up
    physicsSteps(1);
    EXPECT_EQ(plankCollider.attachedRigidbody(), cart.getComponent<RigidBody>());
    EXPECT_EQ(cart.getComponent<RigidBody>()->colliders().size(), 2u);
    physicsSteps(100);
    // Whatever the cart does now, the plank goes with it, at the same distance from its centre.
    EXPECT_NEAR(glm::distance(plank.transform().position(), cart.transform().position()),
                std::sqrt(5.0f * 5.0f + 2.5f * 2.5f), 1e-3f);
    plank.setParent(nullptr);
    physicsSteps(1);
    EXPECT_EQ(plankCollider.attachedRigidbody(), nullptr);
    const glm::vec3 left = plank.transform().position();
    physicsSteps(20);
    EXPECT_EQ(plank.transform().position(), left);  // static again where it was left
}

TEST_F(PhysicsScenario, CodeMovesReachBodiesAndStaticCollidersFollowTheirObjects) {
    floor();
    GameObject& shot = ball("ball", {0.0f, 0.25f, 0.0f});
    physicsSteps(20);
    shot.transform().setPosition({5.0f, 3.0f, 0.0f});
    shot.getComponent<RigidBody>()->setVelocity({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(shot.getComponent<RigidBody>()->position(), glm::vec3(5.0f, 3.0f, 0.0f));
    physicsSteps(1);
    EXPECT_NEAR(shot.transform().position().x, 5.02f, 1e-3f);  // teleported, velocity kept

    // A static shelf moved from code carries on colliding where it now is.
    GameObject& shelf = object("shelf", {20.0f, 1.0f, 0.0f});
    shelf.addComponent<BoxCollider>().setSize({4.0f, 0.2f, 4.0f});
    physicsSteps(100);
    shelf.transform().setPosition({5.0f + 0.02f * 101.0f, 1.0f, 0.0f});
    shot.transform().setPosition({shelf.transform().position().x, 3.0f, 0.0f});
    shot.getComponent<RigidBody>()->setVelocity(glm::vec3(0.0f));
    physicsSteps(100);
    EXPECT_NEAR(shot.transform().position().y, 1.35f, 0.03f);
}

TEST_F(PhysicsScenario, SceneDataSetsBodyAndColliderFields) {
    h.loadString(R"({"objects": [
        {"name": "floor", "tag": "floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "pill", "tag": "ball", "layer": "balls", "position": [0, 3, 0],
         "components": [{"type": "Rigidbody", "mass": 2.5, "drag": 0.5, "angularDrag": 0.1,
                         "useGravity": true, "isKinematic": false},
                        {"type": "CapsuleCollider", "radius": 0.25, "height": 2, "direction": 0,
                         "center": [0, 0.5, 0]}]},
        {"name": "zone", "position": [5, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 2, "isTrigger": true, "enabled": false}]},
        {"name": "hull", "position": [-5, 1, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true},
                        {"type": "MeshCollider", "convex": true,
                         "vertices": [[-1,-1,-1],[1,-1,-1],[-1,1,-1],[1,1,-1],[-1,-1,1],[1,-1,1],[-1,1,1],[1,1,1]]}]}
    ]})");
    GameObject& pill = h.obj("pill");
    auto* rb = pill.getComponent<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.1f);
    auto* capsule = pill.getComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction(), 0);
    EXPECT_EQ(capsule->center(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_FALSE(h.obj("zone").getComponent<Collider>()->enabled());
    EXPECT_TRUE(h.obj("zone").getComponent<Collider>()->isTrigger());
    EXPECT_TRUE(h.obj("hull").getComponent<RigidBody>()->isKinematic());
    physicsSteps(100);
    // A lying capsule (along X) rests on its side, lifted by its centre offset.
    EXPECT_NEAR(pill.transform().position().y, 0.25f - 0.5f, 0.03f);
    // The kinematic hull stays put and stops rays on its 2-unit cube.
    EXPECT_EQ(h.obj("hull").transform().position(), glm::vec3(-5.0f, 1.0f, 0.0f));
    auto hit = physics().rayCast({-5.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.0f, 0.05f);
}

TEST_F(PhysicsScenario, RuntimeSwitchesTakeEffectAtTheNextStep) {
    GameObject& ground = floor();
    GameObject& shot = ball("ball", {0.0f, 3.0f, 0.0f});
    auto& hooks = shot.addComponent<HookRecorder>();
    auto* rb = shot.getComponent<RigidBody>();
    rb->setKinematic(true);  // held in the air
    physicsSteps(20);
    EXPECT_FLOAT_EQ(shot.transform().position().y, 3.0f);
    rb->addForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);  // forces do nothing to a kinematic body
    physicsSteps(5);
    EXPECT_FLOAT_EQ(shot.transform().position().y, 3.0f);
    rb->setKinematic(false);
    physicsSteps(60);
    EXPECT_NEAR(shot.transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(hooks.contacts, std::vector<std::string>{"floor"});

    // The floor turned into a trigger: the ball drops through it and is told it entered.
    ground.getComponent<Collider>()->setTrigger(true);
    physicsSteps(30);
    EXPECT_LT(shot.transform().position().y, -0.5f);
    EXPECT_EQ(hooks.enters, std::vector<std::string>{"floor"});

    // Gravity off: it keeps the velocity it is given; mass changes how an impulse moves it.
    rb->setUseGravity(false);
    rb->setVelocity(glm::vec3(0.0f));
    rb->setMass(4.0f);
    rb->addForce({8.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    const float y = shot.transform().position().y;
    physicsSteps(10);
    EXPECT_NEAR(shot.transform().position().y, y, 1e-4f);
    EXPECT_NEAR(shot.transform().position().x, 2.0f * 0.2f, 1e-3f);
    // A larger sphere from code is a larger body.
    shot.getComponent<SphereCollider>()->setRadius(1.0f);
    EXPECT_EQ(physics().overlapSphere(shot.transform().position() + glm::vec3(0.9f, 0.0f, 0.0f), 0.05f).size(), 1u);
}

// Two runs of the same scene and seed end with the same positions, bit for bit.
std::vector<glm::vec3> runLevel(std::uint64_t seed) {
    Harness h(test::fixtureAssets(), seed);
    Engine& e = h.engine();
    GameObject& floor = e.createObject("floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<BoxCollider>().setSize({60.0f, 1.0f, 60.0f});
    std::vector<GameObject*> all;
    for (int i = 0; i < 40; ++i) {
        GameObject& c = e.createObject("box" + std::to_string(i));
        c.transform().setPosition({static_cast<float>(i % 5) * 1.1f - 2.2f, 0.5f + static_cast<float>(i / 5), -6.0f});
        c.addComponent<RigidBody>();
        c.addComponent<BoxCollider>();
        c.addComponent<HookRecorder>();
        all.push_back(&c);
    }
    for (int i = 0; i < 10; ++i) {
        GameObject& b = e.createObject("ball" + std::to_string(i));
        b.setActive(false);
        b.addComponent<RigidBody>();
        b.addComponent<SphereCollider>().setRadius(0.25f);
        auto& launch = b.addComponent<LaunchedBall>();
        launch.muzzle = {e.random().range(-2.0f, 2.0f), 1.0f, 5.0f};
        all.push_back(&b);
    }
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 40 == 0) all[40 + static_cast<std::size_t>(frame / 40) % 10]->setActive(true);
        h.step();
    }
    std::vector<glm::vec3> positions;
    for (GameObject* o : all) positions.push_back(o->transform().position());
    return positions;
}

TEST(PhysicsScenarioDeterminism, TwoRunsEndInTheSamePlaces) {
    const auto first = runLevel(3);
    const auto second = runLevel(3);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
    EXPECT_NE(first, runLevel(4));
}

// Autoplay aims with ray casts between frames and a replay does not: a query
// must not change how the world steps on, or a record would not replay.
TEST(PhysicsQueries, QueriesBetweenFramesLeaveTheSimulationAsItWas) {
    auto settle = [](bool queryBetweenFrames) {
        Harness h;
        Engine& e = h.engine();
        GameObject& f = e.createObject("floor");
        f.transform().setPosition({0.0f, -0.5f, 0.0f});
        f.addComponent<BoxCollider>().setSize({40.0f, 1.0f, 40.0f});
        std::vector<GameObject*> crates;
        for (int level = 0; level < 4; ++level)
            for (int i = 0; i < 3; ++i) {
                GameObject& c = e.createObject("crate");
                c.transform().setPosition({i * 1.02f - 1.0f + level * 0.07f, 0.5f + level * 1.01f, 0.03f * i});
                c.addComponent<RigidBody>();
                c.addComponent<BoxCollider>();
                crates.push_back(&c);
            }
        GameObject& b = e.createObject("ball");
        b.transform().setPosition({-6.0f, 1.5f, 0.0f});
        b.addComponent<RigidBody>().setVelocity({12.0f, 1.0f, 0.0f});
        b.addComponent<SphereCollider>().setRadius(0.25f);
        PhysicsSystem& physics = *e.system<PhysicsSystem>();
        for (int frame = 0; frame < 300; ++frame) {
            if (queryBetweenFrames) {
                physics.rayCast({-8.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f);
                physics.overlapSphere({0.0f, 1.0f, 0.0f}, 2.0f);
            }
            h.step();
        }
        std::vector<float> poses;
        for (GameObject* c : crates)
            for (float v : {c->transform().position().x, c->transform().position().y, c->transform().rotation().w})
                poses.push_back(v);
        return poses;
    };
    const std::vector<float> plain = settle(false);
    EXPECT_EQ(settle(true), plain);
    // The ball knocked the stack about: the comparison is of a world in motion.
    EXPECT_GT(std::fabs(plain[0] - (-1.0f)), 0.05f);
}

}  // namespace
}  // namespace cc
