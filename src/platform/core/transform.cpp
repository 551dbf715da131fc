/*
 * Keeps the local pose as the source from which world matrix, rotation and scale are derived.
 * Setters write local values and mark this transform and its whole subtree stale; the world
 * getters rebuild on the next read, climbing to the parent, and cache the result. World-space
 * setters first convert into the parent's space, so the same marking serves both kinds.
 */
#include "platform/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/game_object.h"

namespace cc {

namespace {
// fmod keeps the sign of its argument, so negative results are shifted up: -450 gives -90, then
// 270.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}
}  // namespace

glm::quat quatFromEulerDegrees(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    // The rightmost factor acts first: roll, then pitch, then yaw about the fixed axes.
    // eulerDegreesFromQuat extracts in the same YXZ order, so the two must change together.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 eulerDegreesFromQuat(const glm::quat& q) {
    float y, x, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Does not stop at transforms that are already stale, because every change must still raise the
// version and reach the listeners. Children are marked through the public overload, so their
// listeners are told even when tellListeners is false here.
void Transform::markWorldDirty(bool tellListeners) {
    worldDirty_ = true;
    rotationDirty_ = true;
    scaleDirty_ = true;
    ++version_;
    if (tellListeners) notifyListeners();
    for (size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().markWorldDirty();
}

void Transform::removeListener(TransformListener* listener) { std::erase(listeners_, listener); }

void Transform::notifyListeners() {
    for (TransformListener* l : listeners_) l->onTransformChanged();
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markWorldDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    markWorldDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markWorldDirty();
}
void Transform::setLocalPose(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    markWorldDirty();
}

glm::vec3 Transform::localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(quatFromEulerDegrees(d)); }
glm::vec3 Transform::eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEulerDegrees(d)); }

const glm::mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        Transform* p = parent();
        world_ = p ? p->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
    if (rotationDirty_) {
        Transform* p = parent();
        worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    if (scaleDirty_) {
        Transform* p = parent();
        // Multiplies scales axis by axis and ignores rotation between the levels, so under a
        // rotated, unevenly scaled parent it can differ from what the matrix does.
        worldScale_ = p ? p->lossyScale() * localScale_ : localScale_;
        scaleDirty_ = false;
    }
    return worldScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    Transform* par = parent();
    // Goes through the inverse of the parent's full matrix, so the parent's scale is undone along
    // with its rotation and offset.
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const glm::quat& q) {
    Transform* par = parent();
    // Solves parent * local = q for local, which puts the inverse on the left.
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::setPose(const glm::vec3& p, const glm::quat& q) {
    Transform* par = parent();
    if (par)
        setLocalPose(par->inverseTransformPoint(p), glm::inverse(par->rotation()) * q);
    else
        setLocalPose(p, q);
}

void Transform::setPoseFromStep(const glm::vec3& p, const glm::quat& q, ParentInverse& parent) {
    const Transform* par = this->parent();
    // The inverse is costly, so siblings set in a row share one. Moving a child leaves the
    // parent's version alone, so the cache holds until the parent itself or one of its ancestors
    // changes.
    if (par && (parent.parent != par || parent.version != par->version())) {
        parent.parent = par;
        parent.version = par->version();
        parent.worldToLocal = par->worldToLocal();
        parent.rotation = glm::inverse(par->rotation());
    }
    if (par) {
        localPosition_ = glm::vec3(parent.worldToLocal * glm::vec4(p, 1));
        localRotation_ = glm::normalize(parent.rotation * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    markWorldDirty(false);
}

void Transform::rotateLocal(const glm::vec3& eulerDegrees) {
    // The new turn is multiplied on the right, so it is about the object's own axes.
    setLocalRotation(localRotation_ * quatFromEulerDegrees(eulerDegrees));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at this position gives no direction, and normalizing a zero vector would yield NaN;
    // the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(glm::quatLookAt(glm::normalize(dir), worldUp));
}

}  // namespace cc
