/*
 * Couples the components on game objects to a PhysicsWorld that knows ids and poses but not
 * objects. Changes made by code wait in two queues, and pushTransforms drains them before a step,
 * a query or the end of a frame. After the step, pullTransforms writes the simulated poses back
 * and records the transform versions it caused, so the next push does not mistake them for changes
 * by code. Events come last: each collider id is resolved through the world's user data to a
 * component, and hooks run on both objects. Components are held as raw pointers, so each must be
 * removed before it dies.
 */
#include "platform/physics/physics_system.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/hooks.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene_library.h"
#include "platform/core/thread_clock.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace cc {

namespace {

// Physics comes first among the engine's own systems.
[[maybe_unused]] const bool g_registered = [] {
    Engine::registerDefaultSystem(10, [] { return std::make_unique<PhysicsSystem>(); });
    return true;
}();

// The side of a pair that receives a hook: the collider's object, and the body's object when that differs.
struct Side {
    // Handles rather than pointers: a hook run for one side may destroy what the other side names,
    // and a handle can be asked again before each delivery.
    Handle<Collider> collider;
    Handle<GameObject> object;
    Handle<GameObject> bodyObject;
};

// A null collider gives an empty side, which the callers skip. bodyObject stays empty when the
// body sits on the collider's own object, otherwise that object would get the same hook twice.
Side sideOf(Collider* c) {
    Side s;
    if (!c) return s;
    s.collider = c;
    s.object = &c->gameObject();
    if (RigidBody* b = c->attachedRigidbody(); b && &b->gameObject() != &c->gameObject())
        s.bodyObject = &b->gameObject();
    return s;
}

}  // namespace

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* currentPhysics() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->system<PhysicsSystem>() : nullptr;
}

// The body remembers its index in bodies_, so removeBody finds it without a search.
void PhysicsSystem::addBody(RigidBody& body) {
    body.systemSlot_ = bodies_.size();
    bodies_.push_back(&body);
}

void PhysicsSystem::removeBody(RigidBody& body) {
    // The queue holds raw pointers, so an entry left behind would be followed by the next
    // pushTransforms. The flag spares the search for a body that is not queued.
    if (body.syncQueued_) std::erase(changedBodies_, &body);
    const std::size_t slot = body.systemSlot_;
    if (slot >= bodies_.size() || bodies_[slot] != &body) return;
    // The last body fills the gap and learns its new slot. Removing slot 1 of 4 moves the body
    // from slot 3 to slot 1 and shortens the list to 3; the order of bodies_ therefore means
    // nothing.
    bodies_[slot] = bodies_.back();
    bodies_[slot]->systemSlot_ = slot;
    bodies_.pop_back();
}

void PhysicsSystem::addCollider(Collider& collider) {
    collider.systemSlot_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsSystem::removeCollider(Collider& collider) {
    // Same bookkeeping as removeBody: out of the sync queue first, then the last collider takes
    // the freed slot.
    if (collider.syncQueued_) std::erase(changedColliders_, &collider);
    const std::size_t slot = collider.systemSlot_;
    if (slot >= colliders_.size() || colliders_[slot] != &collider) return;
    colliders_[slot] = colliders_.back();
    colliders_[slot]->systemSlot_ = slot;
    colliders_.pop_back();
}

// What code moved over the last frame (animated carriers) travels over this frame's steps.
void PhysicsSystem::beforePhysicsSteps(int steps) { world_.spreadMoves(steps); }

void PhysicsSystem::setStepTiming(bool on) {
    stepTiming_ = on;
    world_.setStepTiming(on);
}

void PhysicsSystem::stepPhysics(float dt) {
    const double start = stepTiming_ ? threadSeconds() : 0.0;
    applyLayerMatrix();
    pushTransforms();
    world_.step(dt);
    pullTransforms();
    if (stepTiming_) stepSeconds_ += threadSeconds() - start;
    // Hooks run after pullTransforms, so they read the poses the step ended with, and after the
    // timing is summed, so their cost is not counted as physics.
    dispatchContacts();
    dispatchTriggers(world_.triggerEnters(), true);
    dispatchTriggers(world_.triggerExits(), false);
}

void PhysicsSystem::render() {
    pushTransforms();
    world_.prepareQueries();
}

void PhysicsSystem::applyLayerMatrix() {
    const ProjectSettings& project = engine().scenes().project();
    static_assert(kLayerCount == ProjectSettings::kMaxLayers, "a layer's mask covers every layer");
    std::array<std::uint32_t, kLayerCount> masks{};
    for (int a = 0; a < kLayerCount; ++a) masks[a] = project.collisionMask(a);
    // Passing masks on makes the world re-add its objects to the broad phase, so it happens only
    // on a change. layerMasksRead_ forces the first pass even if the project's masks are all zero,
    // like the initial layerMasks_.
    if (layerMasksRead_ && masks == layerMasks_) return;
    layerMasks_ = masks;
    layerMasksRead_ = true;
    world_.setLayerCollisionMasks(masks);
}

void PhysicsSystem::pushTransforms() {
    // Only what changed since the last sync: the sleeping boxes of a big level cost nothing here.
    for (std::size_t i = 0; i < changedBodies_.size(); ++i) {  // by index: a sync may queue another
        RigidBody* b = changedBodies_[i];
        // Cleared before the sync, so a change made while syncing can queue the body again.
        b->syncQueued_ = false;
        // An inactive one is out of the world and catches up when it comes back.
        const bool moved = b->gameObject().activeInHierarchy() && b->transform_->version() != b->seenVersion_;
        if (moved) b->syncFromTransform();
        // The layer is compared even for an inactive object, unlike the pose, so the world already
        // has the right layer when the object returns.
        const bool relayered = b->gameObject().layer() != b->settings_.layer;
        if (relayered) {
            b->settings_.layer = b->gameObject().layer();
            world_.setBodyLayer(b->id_, b->settings_.layer);
        }
        // A component that both moved and changed layer counts once.
        if (moved || relayered) ++syncCount_;
    }
    changedBodies_.clear();
    for (std::size_t i = 0; i < changedColliders_.size(); ++i) {
        Collider* c = changedColliders_[i];
        c->syncQueued_ = false;
        const bool moved = c->object_->activeInHierarchy() && c->transform_->version() != c->seenVersion_;
        if (moved) c->pushPose();
        const bool relayered = c->object_->layer() != c->seenLayer_;
        if (relayered) {
            c->seenLayer_ = c->object_->layer();
            world_.setColliderLayer(c->id_, c->seenLayer_);
        }
        if (moved || relayered) ++syncCount_;
    }
    changedColliders_.clear();
}

void PhysicsSystem::pullTransforms() {
    ParentInverse parent;  // boxes moved in a row mostly share their holder
    for (const BodyId id : world_.movedBodies()) {
        auto* body = static_cast<RigidBody*>(world_.bodyUserData(id));
        if (!body) continue;
        const Pose pose = world_.bodyPose(id);
        Transform& t = *body->transform_;
        t.setPoseFromStep(pose.position, pose.rotation, parent);
        // Writing the pose changed the transform's version. Recording the new one keeps
        // pushTransforms from sending the simulated pose back as a move by code.
        body->seenVersion_ = t.version();
        body->hasMoveTarget_ = false;
        // Its colliders moved with it, not by code.
        for (Collider* c : body->colliders_) c->seenVersion_ = c->transform_->version();
    }
}

void PhysicsSystem::dispatchContacts() {
    const std::vector<ContactEvent>& events = world_.contactBegins();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ContactEvent e = events[i];  // a hook may add colliders; keep our own copy
        Side a = sideOf(static_cast<Collider*>(world_.colliderUserData(e.a)));
        Side b = sideOf(static_cast<Collider*>(world_.colliderUserData(e.b)));
        // The world gives null user data for an id whose collider an earlier hook destroyed, so
        // the rest of that event is dropped.
        if (!a.collider || !b.collider) continue;
        auto deliver = [](Side& self, Side& other, glm::vec3 normal, glm::vec3 relative, glm::vec3 point) {
            if (!other.collider || !other.object) return;
            Contact contact;
            contact.collider = other.collider.get();
            contact.object = other.object.get();
            contact.point = point;
            contact.normal = normal;
            contact.relativeVelocity = relative;
            if (GameObject* o = self.object.get()) dispatchContact(*o, contact);
            if (GameObject* o = self.bodyObject.get(); o && other.collider) dispatchContact(*o, contact);
        };
        deliver(a, b, e.normal, e.relativeVelocity, e.point);
        // The event is told from a's side, with the normal from b to a. For b both vectors turn
        // round: a normal of (0, 1, 0) for a box resting on a floor reaches the floor as (0, -1,
        // 0).
        deliver(b, a, -e.normal, -e.relativeVelocity, e.point);
    }
}

void PhysicsSystem::dispatchTriggers(const std::vector<TriggerEvent>& events, bool enter) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TriggerEvent e = events[i];
        Side a = sideOf(static_cast<Collider*>(world_.colliderUserData(e.a)));
        Side b = sideOf(static_cast<Collider*>(world_.colliderUserData(e.b)));
        if (!a.collider || !b.collider) continue;
        auto deliver = [enter](Side& self, Side& other) {
            for (GameObject* o : {self.object.get(), self.bodyObject.get()}) {
                Collider* c = other.collider.get();
                if (!o || !c) continue;
                if (enter) dispatchTriggerEnter(*o, *c);
                else dispatchTriggerExit(*o, *c);
            }
        };
        deliver(a, b);
        deliver(b, a);
    }
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask,
                                                    bool includeTriggers) {
    pushTransforms();  // queries see what code has moved since the last step
    std::vector<Collider*> out;
    for (const ColliderId id : world_.overlapSphere(centre, radius, layerMask, includeTriggers))
        if (auto* c = static_cast<Collider*>(world_.colliderUserData(id))) out.push_back(c);
    return out;
}

// The nearest hit decides: if its collider has no component behind it, the cast reports nothing
// instead of looking further along the ray.
std::optional<RaycastHit> PhysicsSystem::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask, bool ignoreTriggers) {
    pushTransforms();
    // Bullet works in floats; an endless ray becomes a long one.
    const float distance = std::min(maxDistance, 1e6f);
    const auto hit = world_.rayCast(origin, direction, distance, layerMask, ignoreTriggers);
    if (!hit) return std::nullopt;
    auto* c = static_cast<Collider*>(world_.colliderUserData(hit->collider));
    if (!c) return std::nullopt;
    return RaycastHit{c, hit->distance, hit->point, hit->normal};
}

}  // namespace cc
