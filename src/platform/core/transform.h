#pragma once
// Local pose of an object, with world matrices computed lazily. Right-handed,
// OpenGL convention: forward is -Z, right is +X, up is +Y. Euler angles are in
// degrees and applied in Y, X, Z order (yaw, then pitch, then roll).
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cc {

class GameObject;

// Hears of every change of a transform's world pose (set by code, an ancestor moved, a new parent) and of its
// object's layer, so that a system mirroring objects elsewhere (physics) syncs only what changed. Called from
// inside the change: it may only take a note.
class TransformListener {
public:
    virtual void onTransformChanged() = 0;

protected:
    ~TransformListener() = default;
};

class Transform;

// A parent's inverse world pose, kept while a system sets the world poses of many of its children in a row.
struct ParentInverse {
    const Transform* parent = nullptr;
    uint64_t version = 0;
    glm::mat4 worldToLocal{1.0f};
    glm::quat rotation{1, 0, 0, 0};  // the inverse of the parent's world rotation
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    void setLocalPose(const glm::vec3& p, const glm::quat& q);

    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    void setPose(const glm::vec3& p, const glm::quat& q);
    // The world pose the physics step found: the parent's inverse comes from `parent` (taken again when
    // the parent or its pose differs), and this transform's own listeners (the body that moved and its
    // colliders, which the caller marks as in step) are not told; children hear of it as ever.
    void setPoseFromStep(const glm::vec3& p, const glm::quat& q, ParentInverse& parent);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, -1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotateLocal(const glm::vec3& eulerDegrees);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocal() * glm::vec4(p, 1)); }

    // Grows whenever the world pose changes, also when an ancestor moves, so
    // systems (physics, rendering) can tell a pose set by code from their own.
    uint64_t version() const { return version_; }

    // Called by the hierarchy when this object's parent changes.
    void markWorldDirty() { markWorldDirty(true); }

    void addListener(TransformListener* listener) { listeners_.push_back(listener); }
    void removeListener(TransformListener* listener);
    void notifyListeners();

private:
    void markWorldDirty(bool tellListeners);

    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    // World rotation and scale, kept like the matrix until this or an ancestor changes.
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1.0f};
    mutable bool rotationDirty_ = true;
    mutable bool scaleDirty_ = true;
    uint64_t version_ = 0;
    std::vector<TransformListener*> listeners_;  // a body and its colliders at most, as a rule
};

glm::quat quatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 eulerDegreesFromQuat(const glm::quat& q);

}  // namespace cc
