// Joints of the physics world: created between bodies (or a body and the world), in Bullet's world only while
// every body they hold is, and gone before any of those bodies is deleted.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_state.h"

namespace cc {

namespace {
// A chain of light links under a heavy body stretches with Bullet's usual ten passes.
constexpr int kJointSolverIterations = 30;
}  // namespace

// Compares where the joint should be with where it is and touches Bullet only on a difference, so
// calling it again is harmless. For a joint to the world (`b` is kNoSlot) body `a` alone decides.
void PhysicsWorld::State::syncJoint(std::uint32_t slot) {
    JointRecord& j = joints[slot];
    const bool wanted = j.alive && bodies[j.a].inBullet() && (j.b == kNoSlot || bodies[j.b].inBullet());
    if (wanted == j.inWorld) return;
    if (wanted) {
        // The `true` is what stops the two linked bodies from colliding with each other.
        world->addConstraint(j.constraint.get(), true);
    } else {
        world->removeConstraint(j.constraint.get());
    }
    j.inWorld = wanted;
}

void PhysicsWorld::State::syncJoints(const BodyRecord& b) {
    for (std::uint32_t j : b.joints) syncJoint(j);
}

// Takes the joints out without asking whether the body is in Bullet, so it also works while the
// body still counts as in. The records stay alive and listed, and syncJoints can put them back
// later.
void PhysicsWorld::State::takeJointsOut(const BodyRecord& b) {
    for (std::uint32_t slot : b.joints) {
        JointRecord& j = joints[slot];
        if (!j.inWorld) continue;
        world->removeConstraint(j.constraint.get());
        j.inWorld = false;
    }
}

// Ends a joint for good and frees its slot. Bullet keeps a bare pointer to the constraint, so it
// must leave the world before the reset below deletes it.
void PhysicsWorld::State::removeJoint(std::uint32_t slot) {
    JointRecord& j = joints[slot];
    if (j.inWorld) world->removeConstraint(j.constraint.get());
    j.inWorld = false;
    for (std::uint32_t body : {j.a, j.b}) {
        if (body == kNoSlot) continue;
        auto& list = bodies[body].joints;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
        // The pair may collide again.
        if (bodies[body].body) wake(*bodies[body].body);
    }
    j.constraint.reset();
    j.alive = false;
    j.a = j.b = kNoSlot;
    // The new generation makes ids handed out for the old joint fail isValid once the slot is
    // reused. On wrap-around 0 is skipped.
    if (++j.generation == 0) j.generation = 1;
    freeJoints.push_back(slot);
    --liveJoints;
}

void PhysicsWorld::State::removeJointsOf(BodyRecord& b) {
    // Walks a copy, because removeJoint erases the slot from this very list.
    for (std::uint32_t slot : std::vector<std::uint32_t>(b.joints)) removeJoint(slot);
}

// Gives an empty id when a body is refused or both are the same. A freed slot is taken before the
// array grows, and it keeps the generation removeJoint gave it.
JointId PhysicsWorld::createPointJoint(BodyId a, glm::vec3 pivotA, BodyId b, glm::vec3 pivotB) {
    State& s = *state_;
    BodyRecord* ra = s.findBody(a, "createPointJoint");
    BodyRecord* rb = b ? s.findBody(b, "createPointJoint") : nullptr;
    if (!ra || (b && !rb)) return {};
    if (b && a == b) {
        spdlog::warn("Physics: a joint needs two different bodies");
        return {};
    }
    std::uint32_t slot;
    if (!s.freeJoints.empty()) {
        slot = s.freeJoints.back();
        s.freeJoints.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.joints.size());
        s.joints.emplace_back();
    }
    JointRecord& j = s.joints[slot];
    j.alive = true;
    j.a = a.slot;
    j.b = b ? b.slot : kNoSlot;
    if (rb)
        j.constraint = std::make_unique<btPoint2PointConstraint>(*ra->body, *rb->body, toBt(pivotA), toBt(pivotB));
    else {
        // Bullet fixes a one-body point joint where the pivot is now; put the world point there instead.
        auto c = std::make_unique<btPoint2PointConstraint>(*ra->body, toBt(pivotA));
        c->setPivotB(toBt(pivotB));
        j.constraint = std::move(c);
    }
    j.constraint->setOverrideNumSolverIterations(kJointSolverIterations);
    ra->joints.push_back(slot);
    if (rb) rb->joints.push_back(slot);
    ++s.liveJoints;
    // Needs the bodies and constraint set above. If a body is not in Bullet yet, the joint stays
    // out until a later sync finds it there.
    s.syncJoint(slot);
    // A sleeping body would not react to its new joint.
    s.wake(*ra->body);
    if (rb) s.wake(*rb->body);
    return {slot, j.generation};
}

void PhysicsWorld::destroyJoint(JointId id) {
    if (!isValid(id)) {
        spdlog::warn("Physics: destroyJoint on a joint that no longer exists");
        return;
    }
    state_->removeJoint(id.slot);
}

bool PhysicsWorld::isValid(JointId id) const {
    const State& s = *state_;
    // The bounds test must come first, as the slot indexes the array. Example: slot 3 is freed at
    // generation 1 and reused at 2, so the id {3, 1} is refused though the slot is alive.
    return id.slot < s.joints.size() && s.joints[id.slot].alive && s.joints[id.slot].generation == id.generation;
}

bool PhysicsWorld::isJointInWorld(JointId id) const { return isValid(id) && state_->joints[id.slot].inWorld; }

glm::vec3 PhysicsWorld::jointWorldPivot(JointId id) const {
    // A dead id gives the origin without a warning, which looks the same as a pivot that is really
    // there; check isValid where that matters.
    if (!isValid(id)) return glm::vec3(0.0f);
    const JointRecord& j = state_->joints[id.slot];
    const auto& c = static_cast<const btPoint2PointConstraint&>(*j.constraint);
    return toGlm(state_->bodies[j.a].body->getWorldTransform() * c.getPivotInA());
}

std::size_t PhysicsWorld::jointCount() const { return state_->liveJoints; }

}  // namespace cc
