/*
 * Ties the rigid body on a component's own object to another body, or to a point in the world. The
 * first activation turns the anchors into pivots in each body's frame and creates the joint in the
 * physics world. After that the component holds just an id, and asks the world whether it is still
 * valid before using it.
 */
#include "platform/physics/point_joint.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace cc {

CC_REGISTER_COMPONENT(PointJoint) {
    t.field("connectedBody", &PointJoint::connectedBody);
    t.field("anchor", &PointJoint::anchor);
    t.field("connectedAnchor", &PointJoint::connectedAnchor);
    t.field("autoConfigureConnectedAnchor", &PointJoint::autoConfigureConnectedAnchor);
    t.check(&PointJoint::checkData);
}

namespace {
// A world point in a body's own frame: its pose, without its scale.
glm::vec3 inBodyFrame(const RigidBody& body, const glm::vec3& world) {
    // An unrotated body at (10, 0, 0) and a world point (12, 0, 0) give (2, 0, 0), whatever the
    // body's scale.
    return glm::inverse(body.rotation()) * (world - body.position());
}
}  // namespace

PointJoint::PointJoint(RigidBody* other, const glm::vec3& localAnchor) : connectedBody(other), anchor(localAnchor) {}

// made_, id_ and system_ are left out, so a copy does not share the source's joint.
PointJoint::PointJoint(const PointJoint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      connectedAnchor(o.connectedAnchor),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor) {}

std::string PointJoint::checkData() const {
    if (!gameObject().getComponent<RigidBody>())
        return "PointJoint needs a Rigidbody on its own object, the body it holds";
    // A null connectedBody passes, since it means the world.
    if (RigidBody* other = connectedBody.get(); other && &other->gameObject() == &gameObject())
        return "PointJoint's connectedBody is its own body; name another object's Rigidbody, or none for the world";
    return {};
}

void PointJoint::onActiveChanged(bool activeInHierarchy) {
    // Made once: the bodies' own activity takes the joint in and out of the world after that.
    if (activeInHierarchy && !made_) connect();
}

void PointJoint::connect() {
    // Set before the checks below, so a failed attempt is not repeated at the next activation.
    made_ = true;
    system_ = engine().system<PhysicsSystem>();
    RigidBody* own = gameObject().getComponent<RigidBody>();
    if (!system_ || !own || !own->physicsId()) {
        spdlog::warn("Physics: the joint of \"{}\" has no body of its own to hold; it does nothing", gameObject().name());
        return;
    }
    RigidBody* other = connectedBody.get();
    if (other && !other->physicsId()) {
        spdlog::warn("Physics: the joint of \"{}\" is joined to a body that is not in the world; it does nothing",
                     gameObject().name());
        return;
    }
    const glm::vec3 at = transform().transformPoint(anchor);
    // With autoConfigureConnectedAnchor both pivots start at the same world point, so the joint
    // begins with no gap to close.
    glm::vec3 to = at;
    if (!autoConfigureConnectedAnchor) to = other ? other->transform().transformPoint(connectedAnchor) : connectedAnchor;
    // An empty BodyId stands for the world, and its pivot then stays in world coordinates.
    id_ = system_->world().createPointJoint(own->physicsId(), inBodyFrame(*own, at),
                                            other ? other->physicsId() : BodyId{},
                                            other ? inBodyFrame(*other, to) : to);
}

// system_ is tested first because onDetach() nulls it.
bool PointJoint::connected() const { return system_ && system_->world().isValid(id_); }

glm::vec3 PointJoint::worldAnchor() const {
    return connected() ? system_->world().jointWorldPivot(id_) : transform().transformPoint(anchor);
}

void PointJoint::onDetach() {
    // Either body may have gone first and taken the joint with it.
    if (connected()) system_->world().destroyJoint(id_);
    id_ = {};
    system_ = nullptr;
}

}  // namespace cc
