#pragma once
// A point joint (registered as "PointJoint"): holds a point of its object's rigid body to a point of another
// body, free to turn about it, or to a fixed point in the world when it has no other body. Scene fields:
// connectedBody (an object with a Rigidbody; none: the world), anchor (the point, in the object's own space),
// connectedAnchor (in the connected object's space, or in the world), autoConfigureConnectedAnchor (true: the
// connected point is wherever the anchor is when the joint is made).
//
// The joint is made when its object is first active, with the bodies where they are then. It goes with the
// component, and with either body: a body destroyed first takes the joint out of the world before it goes,
// and the component then finds nothing to remove.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/physics_types.h"

namespace cc {

class PhysicsSystem;
class RigidBody;

class PointJoint : public Component {
public:
    Handle<RigidBody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;

    PointJoint() = default;
    // From code: joined to `other` (none: the world) where `localAnchor` of this object is now.
    PointJoint(RigidBody* other, const glm::vec3& localAnchor);
    PointJoint(const PointJoint& o);

    // Whether the joint holds its bodies together now (false once either body is gone).
    bool connected() const;
    // The anchor in the world, as the body carries it now.
    glm::vec3 worldAnchor() const;

    void onActiveChanged(bool activeInHierarchy) override;
    void onDetach() override;

    // Scene-data rules: a body on its own object, another body to join.
    std::string checkData() const;

private:
    void connect();

    PhysicsSystem* system_ = nullptr;
    JointId id_;
    bool made_ = false;
};

}  // namespace cc
