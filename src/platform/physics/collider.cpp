/*
 * Ties scene colliders to their counterparts in the physics world. onAttach finds the owning body,
 * creates the world collider from the component's fields and starts listening to the transform;
 * onDetach undoes that. In between, setters forward their change at once, while transform changes
 * are queued with the physics system, whose sync calls pushPose. The seen* fields remember what
 * the world was last told, so unchanged poses can be skipped. The subclasses supply describeShape,
 * and their shape setters go through shapeChanged.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace cc {

namespace {

// The body a collider on this object belongs to: the nearest one up the hierarchy that is in the world.
RigidBody* nearestBody(GameObject& object) {
    // The climb starts at the object itself and ends at the first RigidBody component found. If
    // that one has no physics id yet, the result is null; a body further up is not considered
    // instead.
    for (GameObject* o = &object; o; o = o->parent())
        if (RigidBody* b = o->getComponent<RigidBody>()) return b->physicsId() ? b : nullptr;
    return nullptr;
}

}  // namespace

// Copies the settings alone. The copy has no system, id or body until its own onAttach runs, so it
// never shares a world collider with the original.
Collider::Collider(const Collider& o)
    : Component(o), enabled_(o.enabled_), isTrigger_(o.isTrigger_), center_(o.center_) {}

void Collider::setEnabled(bool on) {
    // Before onAttach there is no id and just the field changes; onAttach later reads it into the
    // ColliderSettings. The other setters rely on the same rule.
    enabled_ = on;
    if (system_ && id_) system_->world().setColliderEnabled(id_, on);
}

void Collider::setTrigger(bool on) {
    isTrigger_ = on;
    if (system_ && id_) system_->world().setColliderTrigger(id_, on);
}

void Collider::setCenter(const glm::vec3& c) {
    center_ = c;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (system_ && id_) system_->world().setColliderShape(id_, describeShape());
}

glm::vec3 Collider::worldCenter() const { return transform().transformPoint(center_); }

// Gives the collider's pose in the body's rotated frame, in world units: the body's scale is not
// divided out. With the body at (10, 0, 0) turned 90 degrees about Y and the collider at (10, 0,
// -2), the offset (0, 0, -2) becomes (2, 0, 0).
Pose Collider::poseRelativeTo(const RigidBody& body) const {
    const Transform& b = body.transform();
    const glm::quat inverse = glm::inverse(b.rotation());
    return Pose{inverse * (transform().position() - b.position()), inverse * transform().rotation()};
}

void Collider::pushPose() {
    // Moved under another body (or out from under one) by re-parenting: it changes bodies first.
    if (RigidBody* nearest = nearestBody(*object_); nearest != body_) attachTo(nearest);
    // Recorded before the early return below, so a change that turns out not to matter relative to
    // the body is not examined again.
    seenVersion_ = transform_->version();
    const glm::vec3 scale = transform_->lossyScale();
    const Pose pose = body_ ? poseRelativeTo(*body_) : Pose{transform_->position(), transform_->rotation()};
    // A body's own motion moves its children too; only a change relative to the body matters.
    if (body_ && scale == seenScale_ && pose.position == seenRelative_.position &&
        pose.rotation == seenRelative_.rotation)
        return;
    seenScale_ = scale;
    seenRelative_ = pose;
    system_->world().setColliderPose(id_, pose, scale);
}

void Collider::onTransformChanged() {
    // Many changes between two syncs queue the collider once. pushTransforms clears the flag when
    // it takes the collider from the queue.
    if (syncQueued_ || !system_) return;
    syncQueued_ = true;
    system_->queueSync(*this);
}

void Collider::attachTo(RigidBody* body) {
    if (body == body_) return;
    if (body_) {
        auto& list = body_->colliders_;
        // The body holds raw pointers to its colliders, so the old body must drop this one before
        // body_ changes.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    body_ = body;
    seenVersion_ = transform().version();
    seenScale_ = transform().lossyScale();
    if (body) {
        body->colliders_.push_back(this);
        seenRelative_ = poseRelativeTo(*body);
        // The pose passed here is relative to the new body; in the branch without a body the same
        // argument is a world pose.
        system_->world().setColliderBody(id_, body->physicsId(), seenRelative_);
    } else {
        seenRelative_ = Pose{transform().position(), transform().rotation()};
        system_->world().setColliderBody(id_, {}, seenRelative_);
    }
}

void Collider::onAttach() {
    system_ = engine().system<PhysicsSystem>();
    if (!system_) {
        spdlog::warn("Physics: no physics system, the collider of \"{}\" does nothing", gameObject().name());
        return;
    }
    transform_ = &transform();
    object_ = &gameObject();
    // A body that has not received its physics id counts as no body here, and the collider then
    // starts out static.
    body_ = nearestBody(gameObject());
    ColliderSettings settings;
    settings.shape = describeShape();
    settings.isTrigger = isTrigger_;
    settings.enabled = enabled_;
    settings.layer = gameObject().layer();
    seenLayer_ = settings.layer;
    seenVersion_ = transform().version();
    seenScale_ = transform().lossyScale();
    seenRelative_ = body_ ? poseRelativeTo(*body_) : Pose{transform().position(), transform().rotation()};
    id_ = system_->world().createCollider(settings, body_ ? body_->physicsId() : BodyId{}, seenRelative_,
                                          seenScale_, gameObject().activeInHierarchy());
    // The world reports ids in its events and queries; this pointer is how PhysicsSystem gets from
    // an id back to the component.
    system_->world().setColliderUserData(id_, this);
    if (body_) body_->colliders_.push_back(this);
    system_->addCollider(*this);
    // Listening starts once id_ is set, because the sync that a transform change queues uses id_
    // without checking it.
    transform_->addListener(this);
}

void Collider::onActiveChanged(bool activeInHierarchy) {
    if (!system_ || !id_) return;
    // pushTransforms passes over inactive objects, so a move made while inactive is delivered
    // here, before the collider becomes active at what would otherwise be its old pose.
    if (activeInHierarchy && transform().version() != seenVersion_) pushPose();
    system_->world().setColliderActive(id_, activeInHierarchy);
}

void Collider::onDetach() {
    // A collider that never joined the world, or has already left it, has nothing to undo; the end
    // of this method clears both links.
    if (!system_ || !id_) return;
    if (body_) {
        auto& list = body_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        body_ = nullptr;
    }
    system_->world().destroyCollider(id_);
    transform_->removeListener(this);
    system_->removeCollider(*this);
    id_ = {};
    system_ = nullptr;
}

// ---------------------------------------------------------------- shapes

void BoxCollider::setSize(const glm::vec3& s) {
    size_ = s;
    shapeChanged();
}

// Centre and size go out unscaled; the world multiplies by the scale it gets along with the pose.
ColliderShape BoxCollider::describeShape() const {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.center = center();
    s.size = size_;
    return s;
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

ColliderShape SphereCollider::describeShape() const {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        spdlog::warn("Physics: capsule direction {} is not 0, 1 or 2, using 1 (Y)", axis);
        axis = 1;
    }
    // This is the one place that writes direction_ after its default of 1, so describeShape can
    // send nothing but 0, 1 or 2.
    direction_ = axis;
    shapeChanged();
}

ColliderShape CapsuleCollider::describeShape() const {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

void MeshCollider::setVertices(const std::vector<glm::vec3>& v) {
    vertices_ = v;
    shapeChanged();
}

// Stores nothing, since describeShape reports a convex hull whatever the argument is.
void MeshCollider::setConvex(bool on) {
    if (!on) spdlog::warn("Physics: only convex mesh colliders are simulated; \"{}\" collides as its hull", name());
}

ColliderShape MeshCollider::describeShape() const {
    ColliderShape s;
    s.kind = ShapeKind::ConvexHull;
    s.center = center();
    s.points = vertices_;
    return s;
}

}  // namespace cc
