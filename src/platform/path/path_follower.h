#pragma once
// Moves its object along a spline path (registered as "PathFollower").
// Scene fields:
//   path           {"ref": "..."} to the object with the SplinePath (required)
//   followSpeed    world units per second along the path
//   direction      1 forward (growing distance), -1 backward
//   wrapMode       at an open path's ends: "Clamp" (stop), "Loop" (jump to
//                  the other end), "PingPong" (turn back; direction flips).
//                  A closed path has no ends: followers go round it.
//   startDistance  world units from the first point, taken at start
//   faceAlongPath  turn the object so its forward (-Z) runs along the
//                  path's tangent (the direction of growing distance,
//                  whatever way it travels); up stays towards `up`
//
// Time: scaled, so a time scale of 0 holds it. An object with a rigid body
// is moved in the physics step with kinematic moves, so that the body pushes
// what it meets over the step as any moving body does; any other object is
// moved once a frame by the frame's scaled time, which keeps it smooth at
// every frame rate and through slow motion.
//
// When the path is reshaped (a control point or the path object moves), the
// follower keeps its place among the control points (segment and share of
// it), so moving a point elsewhere on the path does not shift it; its
// distance is then re-read on the new curve.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/path/spline_curve.h"

namespace cc {

class RigidBody;
class SplinePath;

enum class FollowWrap { Clamp, Loop, PingPong };

class PathFollower : public Behaviour {
public:
    Handle<SplinePath> path;
    float followSpeed = 0.0f;
    FollowWrap wrapMode = FollowWrap::Clamp;
    float startDistance = 0.0f;
    bool faceAlongPath = true;
    glm::vec3 up{0.0f, 1.0f, 0.0f};

    int direction() const { return direction_; }
    // Any negative value means backward, anything else forward.
    void setDirection(int d) { direction_ = d < 0 ? -1 : 1; }
    void reverse() { direction_ = -direction_; }
    void setFollowSpeed(float s) { followSpeed = s; }

    // World units from the path's first point.
    double distance() const { return distance_; }
    // Jumps there (wrapped or clamped) without firing triggers, and places
    // the object at once. Called before the start hook, it replaces
    // startDistance.
    void setDistance(double d);

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Scene-data rule: a follower needs its path.
    std::string checkData() const;

private:
    // Travels `seconds` at the current speed, fires the triggers passed and
    // places the object.
    void advance(double seconds);
    bool cyclic(const SplinePath& p) const;
    void followReshape(const SplinePath& p);
    void place(bool kinematic);
    void remember(const SplinePath& p);

    int direction_ = 1;
    double distance_ = 0.0;
    CurvePlace anchor_;
    std::uint64_t seenShape_ = 0;
    Handle<RigidBody> body_;
    bool warnedNoPath_ = false;
    bool placed_ = false;
};

}  // namespace cc
