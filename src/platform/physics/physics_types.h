#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cc {

// Ids of the physics world carry a generation, so a stale id is refused instead of touching a reused slot.
struct BodyId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is never handed out: a default id is "none"
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ColliderId&) const = default;
};

struct JointId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const JointId&) const = default;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// How addForce interprets its vector, after the usual game-engine convention.
enum class ForceMode {
    Force,           // newtons, spread over the step (mass-scaled)
    Acceleration,    // m/s^2 over the step, whatever the mass
    Impulse,         // instant change of momentum (N*s)
    VelocityChange,  // instant change of velocity, whatever the mass
};

enum class ShapeKind { Box, Sphere, Capsule, ConvexHull };

// A collider's shape in its object's local space (before the object's scale).
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};   // box: full extents
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule: tip to tip, caps included
    int direction = 1;      // capsule axis: 0 = X, 1 = Y, 2 = Z
    std::vector<glm::vec3> points;  // convex hull: the mesh's vertices
};

struct BodySettings {
    float mass = 1.0f;
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    // A kinematic body that also reports its touches with other kinematic bodies (which never push each other):
    // a vehicle that code drives meets the birds that code flies.
    bool kinematicContacts = false;
    int layer = 0;
    // Seconds of near stillness before the body may sleep; 0 keeps the world's own 2 s. Debris that nobody
    // plays with settles sooner this way.
    float sleepDelay = 0.0f;
    // Debris: moved by a light integrator of our own instead of Bullet, and meets only the level's solid
    // colliders that have no body or ride on a kinematic one, of layers that collide with its own. It gives no
    // contact events and rays pass it; sphere overlaps find it. For burst pieces that nothing plays with,
    // dozens at a time.
    bool debris = false;
};

struct ColliderSettings {
    ColliderShape shape;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
};

// A pair of colliders that began (or stopped) touching during the last step.
// `normal` points from b towards a; `relativeVelocity` is a's velocity minus b's, taken before the step.
struct ContactEvent {
    ColliderId a;
    ColliderId b;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

// A trigger overlap that began or ended; at least one of a, b is a trigger.
struct TriggerEvent {
    ColliderId a;
    ColliderId b;
};

struct RayHit {
    ColliderId collider;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// The world's pull, straight down, in m/s².
constexpr float kGravity = 9.81f;
constexpr int kLayerCount = 32;

}  // namespace cc
