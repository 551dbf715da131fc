#include "app/autoplay_ballistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "app/autoplay_wind.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/game_object.h"
#include "shooting/moved_cannon.h"

namespace cc {

namespace {
constexpr float kMaxFlight = 6.0f;  // a high arc across the arena takes about 4 s
// A solution whose flight passes further than this from its point is no solution.
constexpr float kSolveTolerance = 0.3f;
constexpr float kWindTolerance = 0.6f;
constexpr float kCastStep = 0.04f;  // seconds of flight per ray cast

float distanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float k = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * k);
}
}  // namespace

float launchSpeed(GameObject* ball, float impulse) {
    RigidBody* rb = ball ? ball->getComponent<RigidBody>() : nullptr;
    const float mass = rb && rb->mass() > 0 ? rb->mass() : 1.0f;
    return impulse / mass;
}

float wrapNear(float angle, float near) {
    while (angle - near > 180.0f) angle -= 360.0f;
    while (angle - near < -180.0f) angle += 360.0f;
    return angle;
}

Ballistics::Ballistics(const MovedCannon& aim, const GameObject& firingPoint, float launchSpeed, float physicsStep)
    : speed_(launchSpeed), minTilt_(MovedCannon::kMinTilt), maxTilt_(MovedCannon::kMaxTilt), step_(physicsStep) {
    const GameObject* pivot = aim.Cannon.get();
    const GameObject* parent = pivot ? pivot->parent() : nullptr;
    parentWorld_ = parent ? parent->transform().localToWorld() : glm::mat4(1.0f);
    pivotPosition_ = pivot ? pivot->transform().localPosition() : glm::vec3(0.0f);
    pivotScale_ = pivot ? pivot->transform().localScale() : glm::vec3(1.0f);
    // The firing point's pose relative to the pivot, through any parts in between.
    glm::mat4 rel(1.0f);
    for (const GameObject* o = &firingPoint; o && o != pivot; o = o->parent()) {
        const Transform& t = o->transform();
        rel = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
              glm::scale(glm::mat4(1.0f), t.localScale()) * rel;
    }
    firingLocal_ = rel;
}

Ballistics::Ballistics(PoseFn pose, float launchSpeed, float physicsStep)
    : speed_(launchSpeed),
      pose_(std::move(pose)),
      minTilt_(MovedCannon::kMinTilt),
      maxTilt_(MovedCannon::kMaxTilt),
      step_(physicsStep) {}

bool Ballistics::windy() const { return wind_ && !wind_->empty(); }

void Ballistics::firingPose(const AimAngles& a, glm::vec3& position, glm::vec3& direction) const {
    if (pose_) return pose_(a, position, direction);
    const glm::mat4 pivot = glm::translate(glm::mat4(1.0f), pivotPosition_) *
                            glm::mat4_cast(quatFromEulerDegrees({0.0f, a.turn, a.tilt})) *
                            glm::scale(glm::mat4(1.0f), pivotScale_);
    const glm::mat4 world = parentWorld_ * pivot * firingLocal_;
    position = glm::vec3(world[3]);
    direction = glm::normalize(glm::vec3(world * glm::vec4(0, 0, -1, 0)));
}

// A ball waits one step at the firing point before its impulse, and keeps
// that step's pull of gravity in its velocity; then the world steps velocity
// before position, so each step's fall comes in a step early. Both sink the
// flight below the smooth parabola by a constant downward speed.
float Ballistics::sinkSpeed() const { return 1.5f * kGravity * step_; }

glm::vec3 Ballistics::launchVelocity(const glm::vec3& direction) const {
    return direction * speed_ - glm::vec3(0.0f, kGravity * step_, 0.0f);
}

glm::vec3 Ballistics::positionAt(const AimAngles& a, float seconds) const {
    glm::vec3 p, d;
    firingPose(a, p, d);
    return p + d * speed_ * seconds - glm::vec3(0.0f, sinkSpeed() * seconds + 0.5f * kGravity * seconds * seconds, 0.0f);
}

void Ballistics::face(AimAngles& a, const glm::vec3& target) const {
    // A muzzle well off the turning axis aimed at a near target takes a few more steps than one on the
    // axis; the loop ends as soon as the bearing is met.
    constexpr int kSteps = 8;
    glm::vec3 p, d;
    for (int i = 0; i < kSteps; ++i) {
        firingPose(a, p, d);
        const glm::vec2 toTarget(target.x - p.x, target.z - p.z);
        const glm::vec2 dir(d.x, d.z);
        if (glm::length(dir) < 1e-4f || glm::length(toTarget) < 1e-3f) break;
        const float cross = dir.x * toTarget.y - dir.y * toTarget.x;
        const float bearing = std::atan2(cross, glm::dot(dir, toTarget));
        if (std::fabs(bearing) < 1e-5f) break;
        // Probe which way a positive turn moves the bearing.
        AimAngles probe = a;
        probe.turn += 1.0f;
        glm::vec3 pp, pd;
        firingPose(probe, pp, pd);
        const glm::vec2 pdir(pd.x, pd.z);
        const float pcross = pdir.x * toTarget.y - pdir.y * toTarget.x;
        const float pbearing = std::atan2(pcross, glm::dot(pdir, toTarget));
        const float perDegree = pbearing - bearing;
        if (std::fabs(perDegree) < 1e-6f) break;
        a.turn -= bearing / perDegree;
    }
}

std::optional<FlightSolution> Ballistics::solve(const glm::vec3& target, bool highArc, float nearTurn) const {
    if (speed_ <= 0.0f) return std::nullopt;
    // A cannon of another build may fold its barrel over the top, where the
    // closed form's tilt would wander into the mirrored pose: scan its arcs.
    if (pose_) return solveStepped(target, highArc, nearTurn);
    AimAngles a{nearTurn, highArc ? -60.0f : -15.0f};
    glm::vec3 p, d;
    float seconds = -1.0f;
    const float s2 = speed_ * speed_;
    // The elevation comes in closed form from where the firing point is; the
    // firing point rides on the barrel, so a few rounds settle both.
    for (int round = 0; round < 8; ++round) {
        face(a, target);
        firingPose(a, p, d);
        const float across = std::hypot(target.x - p.x, target.z - p.z);
        if (across < 0.05f) return std::nullopt;
        if (seconds < 0.0f) seconds = across / speed_;
        // y = across tan(e) - g across^2 / (2 s^2 cos^2(e)), with the step's extra fall as height.
        const float rise = target.y - p.y + sinkSpeed() * seconds;
        const float k = kGravity * across * across / (2.0f * s2);
        const float disc = across * across - 4.0f * k * (k + rise);
        if (disc < 0.0f) return std::nullopt;
        const float root = std::sqrt(disc);
        const float elevation = std::atan((across + (highArc ? root : -root)) / (2.0f * k));
        seconds = across / (speed_ * std::cos(elevation));
        // The tilt that gives this elevation, by the slope of elevation against tilt here.
        const float now = std::asin(std::clamp(d.y, -1.0f, 1.0f));
        glm::vec3 pp, pd;
        firingPose({a.turn, a.tilt + 1.0f}, pp, pd);
        const float perDegree = std::asin(std::clamp(pd.y, -1.0f, 1.0f)) - now;
        if (std::fabs(perDegree) < 1e-6f) return std::nullopt;
        const float change = (elevation - now) / perDegree;
        a.tilt = std::clamp(a.tilt + change, minTilt_, maxTilt_);
        if (std::fabs(change) < 0.005f) break;
    }
    face(a, target);
    firingPose(a, p, d);
    const float horizontalSpeed = speed_ * std::hypot(d.x, d.z);
    if (horizontalSpeed < 1e-3f) return std::nullopt;
    seconds = std::hypot(target.x - p.x, target.z - p.z) / horizontalSpeed;
    if (glm::distance(positionAt(a, seconds), target) > kSolveTolerance) return std::nullopt;
    return FlightSolution{a, seconds, false};
}

std::optional<AimAngles> Ballistics::solveBeam(const glm::vec3& target, float nearTurn) const {
    AimAngles a{nearTurn, 0.0f};
    float bestMiss = std::numeric_limits<float>::max();
    for (int pass = 0; pass < 3; ++pass) {
        face(a, target);
        // The distance of the target from the line, over the tilts the cannon has.
        auto miss = [&](float tilt) {
            glm::vec3 p, d;
            firingPose({a.turn, tilt}, p, d);
            const glm::vec3 to = target - p;
            return glm::dot(to, d) < 0 ? std::numeric_limits<float>::max() : glm::length(glm::cross(to, d));
        };
        float bestTilt = a.tilt;
        bestMiss = std::numeric_limits<float>::max();
        for (float tilt = -45.0f; tilt <= 25.0f; tilt += 0.5f)
            if (const float m = miss(tilt); m < bestMiss) bestMiss = m, bestTilt = tilt;
        a.tilt = bestTilt;
    }
    if (bestMiss > 0.3f) return std::nullopt;
    return a;
}

float Ballistics::missDistance(const AimAngles& a, const glm::vec3& target, float* atSeconds, bool* throughWind) const {
    glm::vec3 p, d;
    firingPose(a, p, d);
    glm::vec3 v = launchVelocity(d);
    const float step = step_;
    float best = std::numeric_limits<float>::max();
    WindCapture capture;
    ++flights_;
    for (float t = 0; t < kMaxFlight; t += step) {
        // Past the target and falling away below it: the rest only grows.
        if (p.y < target.y - 3.0f && v.y < 0) break;
        const glm::vec3 from = p;
        if (windy()) {
            wind_->advance(p, v, t, step, capture);
        } else {
            v.y -= kGravity * step;
            p += v * step;
        }
        const float dist = distanceToSegment(target, from, p);
        if (dist < best) {
            best = dist;
            if (atSeconds) *atSeconds = t + step;
            if (throughWind) *throughWind = capture.zone != nullptr;
        }
    }
    return best;
}

std::optional<FlightSolution> Ballistics::solveStepped(const glm::vec3& target, bool highArc, float nearTurn) const {
    AimAngles a{nearTurn, 0.0f};
    face(a, target);
    float bestMiss = std::numeric_limits<float>::max();
    auto tryTilt = [&](float tilt) {
        if (const float miss = missDistance({a.turn, tilt}, target); miss < bestMiss) {
            bestMiss = miss;
            a.tilt = tilt;
        }
    };
    for (float tilt = highArc ? -88.0f : -45.0f; tilt <= (highArc ? -45.0f : 25.0f); tilt += 1.0f) tryTilt(tilt);
    for (float stepSize = 0.5f; stepSize > 0.01f; stepSize *= 0.5f) {
        const float centre = a.tilt;
        tryTilt(centre - stepSize);
        tryTilt(centre + stepSize);
    }
    if (bestMiss > kWindTolerance) return std::nullopt;
    FlightSolution flight{a, 0.0f, false};
    missDistance(a, target, &flight.seconds, &flight.throughWind);
    return flight;
}

std::optional<FlightSolution> Ballistics::solveThroughWind(const glm::vec3& target, const AimAngles& near) const {
    if (!windy()) return std::nullopt;
    WindSearch search(target, near);
    long unlimited = std::numeric_limits<long>::max();
    search.advance(*this, unlimited);
    return search.result(*this);
}

namespace {
// The grid of the search through the wind: turns either side of the near aim, and every tilt the cannon has.
constexpr float kGridTurns = 60.0f;
constexpr float kGridStep = 3.0f;
constexpr float kGridLowTilt = -86.0f, kGridHighTilt = 26.0f;
// The finer passes: from this step, halved while above the last, two rounds each.
constexpr float kFinerFirst = 2.0f, kFinerLast = 0.02f;
constexpr int kFinerRounds = 2;
}  // namespace

WindSearch::WindSearch(const glm::vec3& target, const AimAngles& near, std::optional<AimAngles> last)
    : target_(target),
      near_(near),
      last_(last),
      stage_(last ? Stage::Last : Stage::Grid),
      best_(near),
      bestMiss_(std::numeric_limits<float>::max()),
      turn_(near.turn - kGridTurns),
      tilt_(kGridLowTilt) {
    if (last_) {
        best_ = *last_;
        startRefining();
    }
}

void WindSearch::tryAim(const Ballistics& ballistics, const AimAngles& aim) {
    bool bent = false;
    const float miss = ballistics.missDistance(aim, target_, nullptr, &bent);
    if (bent && miss < bestMiss_) {
        bestMiss_ = miss;
        best_ = aim;
    }
}

void WindSearch::startRefining() {
    stepSize_ = kFinerFirst;
    round_ = 0;
    neighbour_ = 0;
    centre_ = best_;
}

bool WindSearch::refine(const Ballistics& ballistics) {
    if (stepSize_ <= kFinerLast) return true;
    const AimAngles around[] = {{centre_.turn - stepSize_, centre_.tilt}, {centre_.turn + stepSize_, centre_.tilt},
                                {centre_.turn, centre_.tilt - stepSize_}, {centre_.turn, centre_.tilt + stepSize_}};
    tryAim(ballistics, around[neighbour_]);
    if (++neighbour_ < 4) return false;
    neighbour_ = 0;
    if (++round_ >= kFinerRounds) {
        round_ = 0;
        stepSize_ *= 0.5f;
    }
    centre_ = best_;
    return stepSize_ <= kFinerLast;
}

bool WindSearch::advance(const Ballistics& ballistics, long& flights) {
    while (stage_ != Stage::Done && flights > 0) {
        --flights;
        switch (stage_) {
            case Stage::Last:
                if (!triedLast_) {
                    // The last solution itself first: it may still hold as it stands.
                    triedLast_ = true;
                    tryAim(ballistics, *last_);
                    centre_ = best_;
                    break;
                }
                if (!refine(ballistics)) break;
                if (bestMiss_ <= kWindTolerance || !wholeGrid_) {
                    stage_ = Stage::Done;
                } else {
                    stage_ = Stage::Grid;
                    best_ = near_;
                    bestMiss_ = std::numeric_limits<float>::max();
                }
                break;
            case Stage::Grid:
                tryAim(ballistics, {turn_, tilt_});
                tilt_ += kGridStep;
                if (tilt_ > kGridHighTilt) {
                    tilt_ = kGridLowTilt;
                    turn_ += kGridStep;
                    if (turn_ > near_.turn + kGridTurns) {
                        stage_ = Stage::Finer;
                        startRefining();
                    }
                }
                break;
            case Stage::Finer:
                if (refine(ballistics)) stage_ = Stage::Done;
                break;
            case Stage::Done: break;
        }
    }
    return stage_ == Stage::Done;
}

std::optional<FlightSolution> WindSearch::result(const Ballistics& ballistics) const {
    if (stage_ != Stage::Done || bestMiss_ > kWindTolerance) return std::nullopt;
    float seconds = 0.0f;
    ballistics.missDistance(best_, target_, &seconds);
    return FlightSolution{best_, seconds, true};
}

GameObject* Ballistics::firstHit(const AimAngles& a, Engine& engine, uint32_t layerMask, float seconds) const {
    PhysicsSystem* physics = engine.system<PhysicsSystem>();
    if (!physics) return nullptr;
    glm::vec3 p, d;
    firingPose(a, p, d);
    glm::vec3 v = launchVelocity(d);
    const float until = std::min(seconds + 0.2f, kMaxFlight);
    const float windStep = step_;
    WindCapture capture;
    float t = 0.0f;
    while (t < until && p.y > -2.0f) {
        glm::vec3 next = p;
        float reached = t + kCastStep;
        if (windy()) {
            // Stepped as the world steps, a cast every few steps.
            for (; t < reached; t += windStep) wind_->advance(next, v, t, windStep, capture);
            reached = t;
        } else {
            next = positionAt(a, reached);
        }
        const glm::vec3 seg = next - p;
        const float len = glm::length(seg);
        if (len > 1e-5f) {
            // The ball's middle and its underside: a ball skims no ledge a thin ray would clear.
            std::optional<RaycastHit> first;
            for (const glm::vec3& below : {glm::vec3(0.0f), glm::vec3(0.0f, -kBallRadius, 0.0f)})
                if (auto hit = physics->rayCast(p + below, seg / len, len, layerMask, true);
                    hit && (!first || hit->distance < first->distance))
                    first = hit;
            if (first) return first->collider ? &first->collider->gameObject() : nullptr;
        }
        p = next;
        t = reached;
    }
    return nullptr;
}

}  // namespace cc
