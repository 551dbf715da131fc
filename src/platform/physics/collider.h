#pragma once
// Colliders: the shapes objects collide with. A collider on an object with a rigid body, or below one in the
// hierarchy, is part of that body (several form one compound); a collider without a body is static and follows
// its object's transform. Triggers report overlaps (onTriggerEnter/onTriggerExit on both sides) instead of
// colliding. Scene fields: enabled, isTrigger, center, plus the shape's own (see the subclasses).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_types.h"

namespace cc {

class PhysicsSystem;
class RigidBody;

class Collider : public Component, private TransformListener {
public:
    Collider() = default;
    Collider(const Collider& o);
    ~Collider() override = default;

    bool enabled() const { return enabled_; }
    // A disabled collider leaves the world at once; enabling it again counts whatever it overlaps as new.
    void setEnabled(bool on);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);

    // The body this collider is part of, or null for a static collider.
    RigidBody* attachedRigidbody() const { return body_; }
    // The collider's world-space centre.
    glm::vec3 worldCenter() const;

    // Engine hooks: join and leave the physics world.
    void onAttach() override;
    void onActiveChanged(bool activeInHierarchy) override;
    void onDetach() override;

    ColliderId physicsId() const { return id_; }

protected:
    virtual ColliderShape describeShape() const = 0;
    // Subclasses call this after a shape field changes.
    void shapeChanged();

private:
    friend class PhysicsSystem;
    friend class RigidBody;
    void attachTo(RigidBody* body);
    Pose poseRelativeTo(const RigidBody& body) const;
    void pushPose();  // tells the world where the object is now
    void onTransformChanged() override;  // queues the collider for the next sync

    bool enabled_ = true;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};

    // Runtime links, never copied with the component.
    PhysicsSystem* system_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept for the per-step checks
    GameObject* object_ = nullptr;
    ColliderId id_;
    RigidBody* body_ = nullptr;
    std::uint64_t seenVersion_ = 0;
    Pose seenRelative_;
    glm::vec3 seenScale_{1.0f};
    int seenLayer_ = 0;
    std::size_t systemSlot_ = 0;
    bool syncQueued_ = false;
};

class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s);

protected:
    ColliderShape describeShape() const override;

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    ColliderShape describeShape() const override;

private:
    float radius_ = 0.5f;
};

// Axis by `direction`: 0 = X, 1 = Y, 2 = Z; `height` runs tip to tip, caps included.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    ColliderShape describeShape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// The convex hull of a mesh's vertices (concave meshes are not simulated; they collide as their hull).
// Scene fields: "vertices" (list of points), "convex" (must be true; false is warned about and treated as true).
class MeshCollider : public Collider {
public:
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    void setVertices(const std::vector<glm::vec3>& v);
    bool convex() const { return true; }
    void setConvex(bool on);

protected:
    ColliderShape describeShape() const override;

private:
    std::vector<glm::vec3> vertices_;
};

}  // namespace cc
