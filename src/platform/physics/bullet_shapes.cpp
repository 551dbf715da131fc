/*
 * Builds Bullet collision shapes from collider descriptions, with the object's scale worked into
 * their dimensions, and measures how thick a finished shape is. Each shape is newly allocated and
 * no pointer is kept here, so releasing it falls to the caller.
 */
#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_state.h"

namespace cc {

namespace {

constexpr float kSmallest = 1e-3f;  // keeps degenerate sizes from making degenerate shapes
constexpr float kHullMargin = 0.01f;  // Bullet grows hulls by their margin; keep that growth small

// The absolute value lets a negative, mirroring scale give a usable size.
float clampSize(float v) { return std::max(std::fabs(v), kSmallest); }

btCollisionShape* createCapsule(const ColliderShape& s, glm::vec3 scale) {
    const glm::vec3 a = glm::abs(scale);
    const int axis = std::clamp(s.direction, 0, 2);
    const float along = a[axis];
    // A capsule's section must stay round, so the larger cross scale wins. Radius 0.5, height 2,
    // direction 1 and scale (1, 3, 2) give radius 1 and a cylinder of 6 - 2 = 4.
    const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    const float radius = clampSize(s.radius * across);
    // Height counts the caps; a capsule shorter than its two caps is a sphere.
    const float cylinder = std::max(0.0f, s.height * along - 2.0f * radius);
    switch (axis) {
        case 0: return new btCapsuleShapeX(radius, cylinder);
        case 2: return new btCapsuleShapeZ(radius, cylinder);
        default: return new btCapsuleShape(radius, cylinder);
    }
}

btCollisionShape* createHull(const ColliderShape& s, glm::vec3 scale) {
    // Fewer than four points cannot enclose a volume.
    if (s.points.size() < 4) {
        spdlog::warn("Physics: convex mesh collider has {} vertices, using a small box instead", s.points.size());
        return new btBoxShape(btVector3(0.05f, 0.05f, 0.05f));
    }
    auto* hull = new btConvexHullShape();
    // Passing false puts off the bounds update, which is then done once after the loop. The scale
    // keeps its sign here, so a mirrored object gets a mirrored hull.
    for (const glm::vec3& p : s.points) hull->addPoint(toBt(p * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    return hull;
}

}  // namespace

btCollisionShape* createBulletShape(const ColliderShape& s, glm::vec3 scale) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const glm::vec3 half = 0.5f * s.size * glm::abs(scale);
            return new btBoxShape(btVector3(clampSize(half.x), clampSize(half.y), clampSize(half.z)));
        }
        case ShapeKind::Sphere: {
            const glm::vec3 a = glm::abs(scale);
            return new btSphereShape(clampSize(s.radius * std::max({a.x, a.y, a.z})));
        }
        case ShapeKind::Capsule: return createCapsule(s, scale);
        case ShapeKind::ConvexHull: return createHull(s, scale);
    }
    // Reached only by a kind outside the cases above.
    return new btSphereShape(0.5f);
}

// Half the thinnest side of the shape's unrotated bounding box; for a hull the largest sphere that
// fits inside may be smaller.
float innerRadius(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = 0.5f * (hi - lo);
    return std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
}

}  // namespace cc
