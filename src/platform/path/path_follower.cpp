/*
 * Moves an object along a spline by distance travelled, in frames or, when it has a rigid body, in
 * physics steps. Each advance first corrects the distance for a changed curve, then applies speed
 * and wrap mode, places the object and fires the triggers it passed. The distance along the curve
 * is the main state; a remembered curve place and shape version let it survive edits to the path.
 */
#include "platform/path/path_follower.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/path/spline_path.h"
#include "platform/physics/rigid_body.h"

namespace cc {

template <>
struct FieldCodec<FollowWrap> {
    static void read(FollowWrap& v, const nlohmann::json& j, LoadContext& c) {
        const std::string name = detail::readString(j, c);
        if (name == "Clamp")
            v = FollowWrap::Clamp;
        else if (name == "Loop")
            v = FollowWrap::Loop;
        else if (name == "PingPong")
            v = FollowWrap::PingPong;
        else
            c.fail("unknown wrap mode \"" + name + "\" (Clamp, Loop or PingPong)");
    }
};

CC_REGISTER_COMPONENT(PathFollower) {
    t.field("path", &PathFollower::path);
    t.field("followSpeed", &PathFollower::followSpeed);
    // Bound through the setter rather than as a plain field, so loaded data takes the same route
    // as the SetDirection operation.
    t.property<int>("direction", &PathFollower::setDirection);
    t.field("wrapMode", &PathFollower::wrapMode);
    t.field("startDistance", &PathFollower::startDistance);
    t.field("faceAlongPath", &PathFollower::faceAlongPath);
    t.field("up", &PathFollower::up);
    t.op("SetFollowSpeed", &PathFollower::setFollowSpeed);
    t.op("SetDirection", &PathFollower::setDirection);
    t.op("Reverse", &PathFollower::reverse);
    t.check(&PathFollower::checkData);
}

namespace {

// Brings a distance into [0, length); length must be above zero. fmod keeps the sign, so -3 on a
// length of 10 gives -3 and then 7.
double wrapLap(double d, double length) {
    double w = std::fmod(d, length);
    if (w < 0.0) w += length;
    // A tiny negative remainder plus length can round to length itself, which must count as the
    // start.
    return w >= length ? 0.0 : w;
}

}  // namespace

std::string PathFollower::checkData() const {
    return path ? std::string() : "PathFollower has no path (set \"path\" to the object with the SplinePath)";
}

// A closed path is cyclic whatever the wrap mode says.
bool PathFollower::cyclic(const SplinePath& p) const { return p.closed() || wrapMode == FollowWrap::Loop; }

void PathFollower::onStart() {
    // Looked up once, at start; whether a body was found decides which of onFrame and
    // onPhysicsStep moves the object.
    body_ = Handle<RigidBody>(gameObject().getComponent<RigidBody>());
    if (RigidBody* rb = body_.get(); rb && !rb->isKinematic())
        spdlog::warn("Path: \"{}\" follows a path with a dynamic body; it jumps instead of pushing (make it kinematic)",
                     gameObject().name());
    // A distance set by code before the first frame (a creation hook) wins.
    if (!placed_) setDistance(startDistance);
}

void PathFollower::setDistance(double d) {
    // Set even without a path, so that onStart does not replace this distance with startDistance.
    placed_ = true;
    SplinePath* p = path.get();
    if (!p) {
        distance_ = d;
        return;
    }
    distance_ = cyclic(*p) && p->length() > 0.0 ? wrapLap(d, p->length()) : p->wrapDistance(d);
    remember(*p);
    // Writes the pose directly, so this is a jump even with a body, and it fires no triggers.
    place(false);
}

void PathFollower::onFrame() {
    if (!body_) advance(time().delta);
}

void PathFollower::onPhysicsStep() {
    if (body_) advance(time().delta);
}

// Must follow each change of distance_ made on a path, or the next reshape would restore an
// outdated place.
void PathFollower::remember(const SplinePath& p) {
    anchor_ = p.curve().placeAt(distance_);
    seenShape_ = p.shapeVersion();
}

void PathFollower::followReshape(const SplinePath& p) {
    if (p.shapeVersion() == seenShape_) return;
    // The same distance may be a different point once the curve changes, so it is recomputed from
    // the remembered place.
    distance_ = p.curve().distanceAt(anchor_);
    seenShape_ = p.shapeVersion();
}

void PathFollower::advance(double seconds) {
    SplinePath* p = path.get();
    if (!p) {
        if (!warnedNoPath_) spdlog::warn("Path: follower \"{}\" has no path; it stays put", gameObject().name());
        warnedNoPath_ = true;
        return;
    }
    followReshape(*p);
    const double len = p->length();
    double travel = static_cast<double>(followSpeed) * direction_ * seconds;
    // Stretches travelled this time, in order; fired once the object is in
    // its new place, so the bound operations see it there.
    std::vector<std::pair<double, double>> legs;
    if (len > 0.0 && travel != 0.0) {
        if (cyclic(*p)) {
            // The leg is left unwrapped: from 9 with travel 3 on a length of 10 it is 9 to 12,
            // while distance_ becomes 2.
            legs.emplace_back(distance_, distance_ + travel);
            distance_ = wrapLap(distance_ + travel, len);
        } else if (wrapMode == FollowWrap::Clamp) {
            const double to = std::clamp(distance_ + travel, 0.0, len);
            legs.emplace_back(distance_, to);
            distance_ = to;
        } else {
            // Ping-pong: bounce off each end it reaches, as often as the
            // travel asks, turning round each time.
            for (int bounce = 0; travel != 0.0 && bounce < 64; ++bounce) {
                // With length 10, distance 9 and travel 3, the target is 12: the first leg is 9 to
                // 10, the remaining travel becomes -2, and the second leg is 10 to 8. The cap of
                // 64 bounds the work when the travel is many times the length.
                const double target = distance_ + travel;
                const double end = target > len ? len : target < 0.0 ? 0.0 : target;
                legs.emplace_back(distance_, end);
                travel = target - end == 0.0 ? 0.0 : -(target - end);
                distance_ = end;
                // Landing exactly on an end leaves no travel and so does not turn; the next step
                // turns there.
                if (travel != 0.0) reverse();
            }
        }
    }
    remember(*p);
    place(static_cast<bool>(body_));
    for (const auto& [from, to] : legs) p->passTriggers(from, to, cyclic(*p));
}

void PathFollower::place(bool kinematic) {
    const SplinePath* p = path.get();
    if (!p) return;
    const glm::vec3 position = p->positionAt(distance_);
    glm::quat rotation = transform().rotation();
    if (faceAlongPath) {
        const glm::vec3 tangent = p->tangentAt(distance_);
        // Straight up or down has no heading of its own: keep the last one.
        if (glm::length(glm::cross(tangent, up)) > 1e-4f) rotation = glm::quatLookAt(tangent, glm::normalize(up));
    }
    RigidBody* rb = body_.get();
    if (kinematic && rb) {
        // The body is moved through physics calls during a step; its rotation is left alone unless
        // the object faces along the path.
        rb->movePosition(position);
        if (faceAlongPath) rb->moveRotation(rotation);
    } else {
        transform().setPose(position, rotation);
    }
}

}  // namespace cc
