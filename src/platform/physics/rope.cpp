/*
 * Builds a chain of link objects between an anchor and a body, and takes it down again. build runs
 * once at start: it measures the span between the two points, places equal links along it and
 * joins each to the one above, with one more joint from the last link to the body. links_ and
 * joints_ hold handles, and code using them checks that the object is still there. The links are
 * not children of the rope, so it must pass on hiding and destruction itself.
 */
#include "platform/physics/rope.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/point_joint.h"
#include "platform/physics/rigid_body.h"

namespace cc {

CC_REGISTER_COMPONENT(Rope) {
    t.field("anchor", &Rope::anchor);
    t.field("anchorOffset", &Rope::anchorOffset);
    t.field("holds", &Rope::holds);
    t.field("attachPoint", &Rope::attachPoint);
    t.field("links", &Rope::links, FieldRange::between(1, Rope::kMaxLinks));
    t.field("thickness", &Rope::thickness, FieldRange::above(0));
    t.field("linkMass", &Rope::linkMass, FieldRange::above(0));
    t.field("linkTemplate", &Rope::linkTemplate);
    t.check(&Rope::checkData);
}

namespace {
bool inTree(const GameObject& root, const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// The rotation that turns +Y along `dir`.
glm::quat alongY(const glm::vec3& dir) {
    const glm::vec3 y(0.0f, 1.0f, 0.0f);
    const float d = glm::dot(y, dir);
    // When dir points almost straight down, the axis between the two vectors is ill-defined, so a
    // half turn about X is used. The result is exactly -Y, less than one degree from dir.
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::rotation(y, dir);
}
}  // namespace

// An explicit holds wins. The search starts at the parent, so a body on the rope's own object is
// not considered.
RigidBody* Rope::heldBody() const {
    if (RigidBody* b = holds.get()) return b;
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (RigidBody* b = o->getComponent<RigidBody>()) return b;
    return nullptr;
}

std::string Rope::checkData() const {
    const GameObject* top = anchor.get();
    if (!top) return "Rope has no anchor: set \"anchor\" to the object it hangs from";
    const RigidBody* body = heldBody();
    if (!body) return "Rope holds no body: put it under an object with a Rigidbody, or set \"holds\"";
    // An anchor inside the held body's own tree would move with that body.
    if (inTree(body->gameObject(), *top))
        return "Rope's anchor \"" + top->name() + "\" is part of the body it holds up, so nothing would hold it";
    if (gameObject().getComponent<RigidBody>())
        return "Rope's own object has a Rigidbody; the rope only holds its links, put the body elsewhere";
    if (linkTemplate.empty()) return "Rope has no linkTemplate";
    return {};
}

void Rope::onStart() {
    if (links_.empty()) build();
}

void Rope::build() {
    GameObject* top = anchor.get();
    RigidBody* body = heldBody();
    if (!top || !body) {
        spdlog::warn("Rope: \"{}\" has no anchor or no body to hold; it holds nothing", gameObject().name());
        return;
    }
    RigidBody* anchorBody = top->getComponent<RigidBody>();
    const glm::vec3 from = top->transform().transformPoint(anchorOffset);
    const glm::vec3 to = body->transform().transformPoint(attachPoint);
    const glm::vec3 span = to - from;
    const float length = glm::length(span);
    // Stops here because the direction below divides by the length.
    if (length < 1e-3f) {
        spdlog::warn("Rope: \"{}\" is no longer than a millimetre; it holds nothing", gameObject().name());
        return;
    }
    // Clamped again because code can set the public field without going through the scene's range
    // check.
    const int n = std::clamp(links, 1, kMaxLinks);
    const float each = length / static_cast<float>(n);
    // Each link's +Y points up the rope, towards the anchor.
    const glm::quat turn = alongY(-span / length);
    RigidBody* above = anchorBody;
    for (int i = 0; i < n; ++i) {
        // Half a link is added to reach the middle. A 2 unit span with 4 links gives each = 0.5
        // and centres 0.25, 0.75, 1.25 and 1.75 from the anchor.
        const glm::vec3 centre = from + span * ((static_cast<float>(i) + 0.5f) / static_cast<float>(n));
        GameObject* link = engine().instantiate(linkTemplate, centre, turn);
        if (!link) {
            spdlog::warn("Rope: \"{}\" cannot make its links from template \"{}\"", gameObject().name(), linkTemplate);
            break;
        }
        link->setName(gameObject().name() + "Link" + std::to_string(i));
        // The template is two units long, so half of each gives the full length. Scale is set
        // before the joints are added, because they take their connected point from where the
        // anchor is when made.
        link->transform().setLocalScale({thickness, each * 0.5f, thickness});
        RigidBody* rb = link->getComponent<RigidBody>();
        if (!rb) {
            spdlog::warn("Rope: link template \"{}\" has no Rigidbody", linkTemplate);
            // This link is not in links_ yet, so onDestroy would not find it.
            engine().destroy(link);
            break;
        }
        rb->setMass(linkMass);
        links_.emplace_back(link);
        // Its top end (+1 along its Y, before scale) to the link above, or to the anchor.
        joints_.emplace_back(&link->addComponent<PointJoint>(above, glm::vec3(0.0f, 1.0f, 0.0f)));
        // The last link is joined at both ends, so 8 links have 9 joints. With no body on the
        // anchor, above starts null and the first joint is to the world.
        if (i == n - 1) joints_.emplace_back(&link->addComponent<PointJoint>(body, glm::vec3(0.0f, -1.0f, 0.0f)));
        above = rb;
    }
    // New links do not follow the rope's own active state, so a rope that is off hides them here.
    if (!isActiveAndEnabled()) showLinks(false);
}

bool Rope::holding() const {
    if (joints_.empty()) return false;
    for (const auto& j : joints_)
        if (!j || !j->connected()) return false;
    return true;
}

// The first joint is the top of the chain and moves with its link; without it the anchor's point
// is used, then the rope's own position.
glm::vec3 Rope::topPoint() const {
    if (!joints_.empty())
        if (const PointJoint* j = joints_.front().get()) return j->worldAnchor();
    const GameObject* top = anchor.get();
    return top ? top->transform().transformPoint(anchorOffset) : transform().position();
}

void Rope::showLinks(bool on) {
    for (const auto& l : links_)
        if (GameObject* link = l.get()) link->setActive(on);
}

void Rope::onActivate() { showLinks(true); }
void Rope::onDeactivate() { showLinks(false); }

void Rope::onDestroy() {
    // Cut: the links go, and their joints with them, so whatever the rope held falls.
    for (const auto& l : links_)
        if (GameObject* link = l.get()) engine().destroy(link);
    links_.clear();
    joints_.clear();
}

}  // namespace cc
