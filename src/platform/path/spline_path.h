#pragma once
// A spline path (registered as "SplinePath"): a centripetal Catmull-Rom curve
// through numbered control points, measured in world units, with trigger
// groups along it. Scene fields:
//   points        control points in this object's local space, at least two
//   closed        true: the last point joins the first and distances wrap;
//                 false: the path has two ends and distances clamp
//   triggerGroups [{"name", "triggers": [{"distance", "enabled", "onPass"}]}]
//                 distances in world units, within [0, length] at load
//
// The curve is evaluated in world space: moving, turning or scaling the
// object (or an ancestor) or setting a control point reshapes it at once;
// the arc-length table is rebuilt lazily on the next query after a change.
// Followers (PathFollower) move along it and fire its triggers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/path/path_trigger.h"
#include "platform/path/spline_curve.h"

namespace cc {

class SplinePath : public Component {
public:
    std::vector<PathTriggerGroup> triggerGroups;

    // --- control points ---
    std::size_t pointCount() const { return localPoints_.size(); }
    glm::vec3 controlPoint(std::size_t i) const;  // local space
    glm::vec3 controlPointWorld(std::size_t i) const;
    // An index out of range is logged and ignored.
    void setControlPoint(std::size_t i, const glm::vec3& local);
    void setControlPointWorld(std::size_t i, const glm::vec3& world);
    void setPoints(const std::vector<glm::vec3>& local);
    bool closed() const { return closed_; }
    void setClosed(bool closed);

    // --- the curve, in world units ---
    double length() const { return curve().length(); }
    glm::vec3 positionAt(double distance) const { return curve().positionAt(distance); }
    glm::vec3 tangentAt(double distance) const { return curve().tangentAt(distance); }
    double distanceAtPoint(std::size_t i) const { return curve().distanceAtPoint(i); }
    double wrapDistance(double distance) const { return curve().wrapDistance(distance); }
    const SplineCurve& curve() const;
    // Grows each time the world-space curve is rebuilt (a point or the
    // object moved), so a follower can keep its place on the reshaped curve.
    std::uint64_t shapeVersion() const;

    // --- triggers ---
    // Null when the group or index does not exist.
    PathTrigger* trigger(std::size_t group, std::size_t index);
    // Unknown (group, index) is logged and ignored.
    void setTriggerEnabled(std::size_t group, std::size_t index, bool enabled);
    // Fires, in the order met, every enabled trigger the stretch from `from`
    // to `to` passes over: (from, to] going forward, [to, from) going back,
    // so a trigger reached exactly fires once and not again on leaving.
    // With `cyclic` the distances are unwrapped (they may run past the length
    // or below 0) and each lap passes a trigger again.
    void passTriggers(double from, double to, bool cyclic);

    // Scene-data rules: at least two points; every trigger on the path.
    std::string checkData() const;

private:
    void pointsChanged() { ++pointsVersion_; }

    std::vector<glm::vec3> localPoints_;
    bool closed_ = false;
    std::uint64_t pointsVersion_ = 1;

    // World-space cache, rebuilt when the points or the object's pose move on.
    mutable SplineCurve curve_;
    mutable std::uint64_t builtPoints_ = 0;
    mutable std::uint64_t builtPose_ = 0;
    mutable bool built_ = false;
    mutable std::uint64_t shapeVersion_ = 0;
};

}  // namespace cc
