// Scene names of the collider classes and their fields.
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

namespace cc {

namespace {
// Templated on the concrete class so that one function serves the four registrations below; the
// setters themselves are inherited from Collider.
template <class T>
void describeCommonFields(TypeBuilder<T>& t) {
    t.template property<bool>("enabled", &T::setEnabled);
    t.template property<bool>("isTrigger", &T::setTrigger);
    t.template property<const glm::vec3&>("center", &T::setCenter);
}
}  // namespace

CC_REGISTER_COMPONENT(BoxCollider) {
    describeCommonFields(t);
    t.property<const glm::vec3&>("size", &BoxCollider::setSize, FieldRange::atLeast(0));
}

CC_REGISTER_COMPONENT(SphereCollider) {
    describeCommonFields(t);
    t.property<float>("radius", &SphereCollider::setRadius, FieldRange::atLeast(0));
}

CC_REGISTER_COMPONENT(CapsuleCollider) {
    describeCommonFields(t);
    t.property<float>("radius", &CapsuleCollider::setRadius, FieldRange::atLeast(0));
    t.property<float>("height", &CapsuleCollider::setHeight, FieldRange::atLeast(0));
    // No range is declared here; setDirection itself replaces a value outside 0 to 2 with 1.
    t.property<int>("direction", &CapsuleCollider::setDirection);
}

CC_REGISTER_COMPONENT(MeshCollider) {
    describeCommonFields(t);
    t.property<const std::vector<glm::vec3>&>("vertices", &MeshCollider::setVertices);
    // Accepts the field so that a scene may name it, but false leads to a warning and the collider
    // stays a hull.
    t.property<bool>("convex", &MeshCollider::setConvex);
}

}  // namespace cc
