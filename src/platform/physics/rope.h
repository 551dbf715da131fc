#pragma once
// A rope (registered as "Rope"): a chain of small rigid links joined end to end by point joints, from a fixed
// anchor down to the body it holds up, so that the body hangs and swings on it. Scene fields:
//   anchor        the object the rope hangs from (required); with a Rigidbody it is joined to that body,
//                 otherwise the top of the rope is held where anchorOffset of it is, in the world;
//   anchorOffset  the point of the anchor, in its own space;
//   holds         the body hung on it; none: the nearest Rigidbody above the rope's own object;
//   attachPoint   where the rope meets that body, in the body object's own space (default: the top of a unit cube);
//   links         how many links the chain has; thickness, linkMass;
//   linkTemplate  the template of one link: a Rigidbody with a collider and a look one unit across and two
//                 long along Y (a CapsuleCollider of radius 0.5, height 2), scaled to the link's size.
// The links are made at start as objects of their own at the scene's root (under a moving body they would be
// carried about by it), and go when the rope goes: the body it held falls. The rope's object itself is only
// the holder; it has no body or collider, so that under the body it holds it is not part of that body's shape.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class PointJoint;
class RigidBody;

class Rope : public Behaviour {
public:
    Handle<GameObject> anchor;
    glm::vec3 anchorOffset{0.0f};
    Handle<RigidBody> holds;
    glm::vec3 attachPoint{0.0f, 0.5f, 0.0f};
    int links = 8;
    float thickness = 0.08f;
    float linkMass = 0.2f;
    std::string linkTemplate = "rope_link";

    static constexpr int kMaxLinks = 64;

    void onStart() override;
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

    // The links from the anchor down, while they last.
    const std::vector<Handle<GameObject>>& linkObjects() const { return links_; }
    // Whether the chain still holds its body (every joint in place).
    bool holding() const;
    // The rope's top, in the world.
    glm::vec3 topPoint() const;

    // Scene-data rules: an anchor that is not what it holds up, a body to hold, a sensible chain.
    std::string checkData() const;

private:
    RigidBody* heldBody() const;
    void build();
    void showLinks(bool on);

    std::vector<Handle<GameObject>> links_;
    std::vector<Handle<PointJoint>> joints_;
};

}  // namespace cc
