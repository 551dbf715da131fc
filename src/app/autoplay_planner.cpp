#include "app/autoplay_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autoplay_wind.h"
#include "platform/core/engine.h"
#include "platform/core/scene_library.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/physics/rigid_body.h"
#include "shooting/moved_cannon.h"

namespace cc {

namespace {
// Slower than this a body counts as standing.
constexpr float kMovingSpeed = 0.3f;
constexpr float kHighArcCost = 8.0f;
constexpr float kBlockedCost = 100.0f;
constexpr float kNowhereCost = 200.0f;
constexpr float kDoubtfulCost = 40.0f;
constexpr float kTurnCost = 0.05f;  // per degree of turn
// Flights checked with ray casts in one plan, at most, once a target is in hand.
constexpr int kMaxPathChecks = 12;
// A flight through the wind that passes this far from its point misses it.
constexpr float kWindMiss = 0.6f;

bool partOf(const GameObject* hit, const GameObject& target) {
    for (const GameObject* o = hit; o; o = o->parent())
        if (o == &target) return true;
    return false;
}
}  // namespace

glm::vec3 whereAfter(const Candidate& c, GameObject& target, float seconds) {
    if (c.whereAfter) return c.whereAfter(target, seconds);
    const glm::vec3 now = target.transform().position();
    const PathFollower* follower = target.getComponent<PathFollower>();
    if (const SplinePath* path = follower ? follower->path.get() : nullptr; path && follower->isActiveAndEnabled()) {
        const double ahead = static_cast<double>(follower->followSpeed) * follower->direction() * seconds;
        return path->positionAt(path->wrapDistance(follower->distance() + ahead));
    }
    const RigidBody* body = target.getComponent<RigidBody>();
    if (body && glm::length(body->velocity()) > kMovingSpeed) return now + body->velocity() * seconds;
    return now;
}

Planner::Planner(Engine& engine, const MovedCannon& cannon, const GameObject& firingPoint, float launchSpeed,
                 const WindField* wind)
    : engine_(engine),
      cannon_(cannon),
      from_(firingPoint.transform().position()),
      ballistics_(cannon, firingPoint, launchSpeed, engine.time().fixedStep),
      mask_(~engine.scenes().project().layerMask({"balls", "Ruins"})) {
    if (wind && !wind->empty()) ballistics_.setWind(wind);
}

std::optional<FlightSolution> Planner::aimAt(const Candidate& c, bool highArc, glm::vec3& at, bool& moving) const {
    GameObject& target = *c.object;
    const glm::vec3 now = target.transform().position();
    const float nearTurn = cannon_.YRotation;
    at = whereAfter(c, target, glm::distance(now, from_) / ballistics_.launchSpeed() + kLaunchDelay);
    moving = glm::distance(at, now) > 0.02f;
    auto flight = ballistics_.solve(at, highArc, nearTurn);
    // Where it will be when the ball gets there; twice, as that time moves with the point.
    for (int pass = 0; pass < 2 && moving && flight; ++pass) {
        at = whereAfter(c, target, flight->seconds + kLaunchDelay);
        flight = ballistics_.solve(at, highArc, flight->angles.turn);
    }
    if (!flight || !ballistics_.windy()) return flight;
    // A wind zone on the way takes the plain flight somewhere else: step the
    // flights of this arc through it instead.
    bool bent = false;
    if (ballistics_.missDistance(flight->angles, at, nullptr, &bent) > kWindMiss && bent)
        return ballistics_.solveStepped(at, highArc, flight->angles.turn);
    flight->throughWind = bent;
    return flight;
}

float Planner::wayCost(const FlightSolution& flight, GameObject& target, bool moving) const {
    GameObject* first = ballistics_.firstHit(flight.angles, engine_, mask_, flight.seconds);
    if (partOf(first, target) || (moving && !first)) return 0.0f;
    // Something else in the way is still knocked about; a flight that meets nothing is a ball thrown away.
    return first ? kBlockedCost : kNowhereCost;
}

float Planner::score(const Candidate& c, const glm::vec3& at, const FlightSolution& flight, bool highArc,
                     float way) const {
    const float turn = std::fabs(wrapNear(flight.angles.turn, cannon_.YRotation) - cannon_.YRotation);
    return glm::distance(at, from_) + (highArc ? kHighArcCost : 0.0f) + way + c.bias +
           turn * kTurnCost;
}

std::optional<Plan> Planner::choose(const std::vector<Candidate>& candidates,
                                    const std::vector<std::pair<GameObject*, bool>>& doubtful) const {
    struct Option {
        size_t candidate;
        bool highArc;
        bool moving;
        bool doubted;
        glm::vec3 at;
        std::optional<FlightSolution> flight;  // none: out of reach on a plain flight
        float hopeful;  // its score if the way is clear
    };
    std::vector<Option> options;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        for (bool high : {false, true}) {
            if (high && c.lowArcOnly) break;
            const bool doubted =
                std::find(doubtful.begin(), doubtful.end(), std::make_pair(c.object, high)) != doubtful.end();
            Option o{i, high, false, doubted, {}, {}, 0.0f};
            o.flight = aimAt(c, high, o.at, o.moving);
            // Out of reach: only a wind zone may carry a low flight there.
            if (!o.flight && (high || !ballistics_.windy())) continue;
            const FlightSolution guess = o.flight.value_or(FlightSolution{{cannon_.YRotation, -20.0f}, 0.0f, true});
            o.hopeful = score(c, o.at, guess, high, 0.0f) + (doubted ? kDoubtfulCost : 0.0f);
            options.push_back(o);
        }
    }
    std::sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.hopeful < b.hopeful; });

    std::optional<Plan> best;
    int checks = 0;
    for (const Option& o : options) {
        if (best && (o.hopeful >= best->score || checks >= kMaxPathChecks)) break;
        const Candidate& c = candidates[o.candidate];
        GameObject& target = *c.object;
        std::optional<FlightSolution> flight = o.flight;
        float way = flight ? wayCost(*flight, target, o.moving) : kNowhereCost;
        ++checks;
        // Blocked or out of reach on a plain flight: a wind zone may carry it there.
        if (way > 0.0f && !o.highArc && ballistics_.windy())
            if (auto bent = ballistics_.solveThroughWind(o.at, flight ? flight->angles : AimAngles{cannon_.YRotation, -20.0f})) {
                flight = bent;
                way = wayCost(*flight, target, o.moving);
            }
        if (!flight || (way > 0.0f && c.onlyIfClear)) continue;
        const float s = score(c, o.at, *flight, o.highArc, way) + (o.doubted ? kDoubtfulCost : 0.0f);
        if (best && s >= best->score) continue;
        best = Plan{c, Handle<GameObject>(&target), *flight, o.highArc, o.moving, target.transform().position(), s};
    }
    return best;
}

bool Planner::reaim(Plan& plan) const {
    GameObject* target = plan.target.get();
    if (!target) return false;
    plan.candidate.object = target;
    glm::vec3 at;
    bool moving = false;
    auto flight = aimAt(plan.candidate, plan.highArc, at, moving);
    if (plan.flight.throughWind) flight = ballistics_.solveThroughWind(at, plan.flight.angles);
    if (!flight) return false;
    plan.flight = *flight;
    plan.moving = moving;
    plan.targetWas = target->transform().position();
    return true;
}

}  // namespace cc
