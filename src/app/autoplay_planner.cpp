/*
 * Picks which object the cannon shoots at and with what turn and tilt. A Planner holds one frame's
 * view of the cannon and wind, and predicts, aims and scores single flights; a PlanChoice keeps
 * the progress of one decision and may be advanced by a fresh Planner each frame. Candidates pass
 * through two stages: all are aimed and given a hopeful score, then the options are checked in
 * order of that score, with ray casts and, where needed, a wind search. Lower scores win. An
 * accepted plan can be aimed again later without choosing anew.
 */
#include "app/autoplay_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autoplay_riding.h"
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
// These costs add to the distance, so they trade against it: a target 10 away on the high arc
// scores 18, level with one 18 away on the low arc.
constexpr float kHighArcCost = 8.0f;
constexpr float kBlockedCost = 100.0f;
constexpr float kNowhereCost = 200.0f;
constexpr float kDoubtfulCost = 40.0f;
constexpr float kTurnCost = 0.05f;  // per degree of turn
// Flights checked with ray casts in one plan, at most, once a target is in hand.
constexpr int kMaxPathChecks = 12;
// A flight through the wind that passes this far from its point misses it.
constexpr float kWindMiss = 0.6f;

// A cast may meet a child of the target, so the parents are walked up from the hit. With no hit
// the loop never runs and the answer is false.
bool partOf(const GameObject* hit, const GameObject& target) {
    for (const GameObject* o = hit; o; o = o->parent())
        if (o == &target) return true;
    return false;
}
}  // namespace

// The first source that applies wins: the candidate's own rule, an active path, the deck under it,
// its velocity, and last its present place.
glm::vec3 whereAfter(const Candidate& c, GameObject& target, float seconds, bool foreseesRides) {
    if (c.whereAfter) return c.whereAfter(target, seconds);
    const glm::vec3 now = target.transform().position();
    const PathFollower* follower = target.getComponent<PathFollower>();
    if (const SplinePath* path = follower ? follower->path.get() : nullptr; path && follower->isActiveAndEnabled()) {
        // The sign of the product sets which way along the path it goes: speed 2, direction -1 and
        // 1.5 seconds give -3. Wrapping then brings the distance back onto the path.
        const double ahead = static_cast<double>(follower->followSpeed) * follower->direction() * seconds;
        return path->positionAt(path->wrapDistance(follower->distance() + ahead));
    }
    if (foreseesRides)
        if (auto riding = whereRidingAfter(target, seconds)) return *riding;
    const RigidBody* body = target.getComponent<RigidBody>();
    if (body && glm::length(body->velocity()) > kMovingSpeed) return now + body->velocity() * seconds;
    return now;
}

Planner::Planner(Engine& engine, const MovedCannon& cannon, const GameObject& firingPoint, float launchSpeed,
                 WindField* wind, bool foreseesRides)
    : engine_(engine),
      cannon_(cannon),
      from_(firingPoint.transform().position()),
      ballistics_(cannon, firingPoint, launchSpeed, engine.time().fixedStep),
      mask_(~engine.scenes().project().layerMask({"balls", "Ruins"})),
      foreseesRides_(foreseesRides) {
    // The volumes are taken before any flight is stepped. Ballistics keeps only the pointer, so
    // the wind field must outlive this planner; with no zones it stays unset and flights are
    // plain.
    if (wind && !wind->empty()) {
        wind->takeVolumes();
        ballistics_.setWind(wind);
    }
}

std::optional<FlightSolution> Planner::aimAt(const Candidate& c, bool highArc, glm::vec3& at, bool& moving) const {
    GameObject& target = *c.object;
    const glm::vec3 now = target.transform().position();
    const float nearTurn = cannon_.YRotation;
    // The flight time isn't known yet, so the straight line stands in for it: 10 away at speed 20
    // gives 0.5 seconds, plus 0.2 for the launch delay. If no arc reaches this point, it is still
    // handed back through `at` for a wind search.
    at = whereAfter(c, target, glm::distance(now, from_) / ballistics_.launchSpeed() + kLaunchDelay, foreseesRides_);
    moving = glm::distance(at, now) > 0.02f;
    auto flight = ballistics_.solve(at, highArc, nearTurn);
    // Where it will be when the ball gets there; twice, as that time moves with the point.
    for (int pass = 0; pass < 2 && moving && flight; ++pass) {
        at = whereAfter(c, target, flight->seconds + kLaunchDelay, foreseesRides_);
        flight = ballistics_.solve(at, highArc, flight->angles.turn);
    }
    if (!flight || !ballistics_.windy()) return flight;
    // A wind zone on the way takes the plain flight somewhere else: step the
    // flights of this arc through it instead.
    bool bent = false;
    // Both conditions matter: a flight that a zone touches but that still passes within 0.6 keeps
    // its plain angles and is only marked as going through wind.
    if (ballistics_.missDistance(flight->angles, at, nullptr, &bent) > kWindMiss && bent)
        return ballistics_.solveStepped(at, highArc, flight->angles.turn);
    flight->throughWind = bent;
    return flight;
}

float Planner::wayCost(const FlightSolution& flight, GameObject& target, bool moving) const {
    GameObject* first = ballistics_.firstHit(flight.angles, engine_, mask_, flight.seconds);
    // A moving target is aimed at ahead of where it now stands, so casts that meet nothing don't
    // count against it.
    if (partOf(first, target) || (moving && !first)) return 0.0f;
    // Something else in the way is still knocked about; a flight that meets nothing is a ball thrown away.
    return first ? kBlockedCost : kNowhereCost;
}

float Planner::score(const Candidate& c, const glm::vec3& at, const FlightSolution& flight, bool highArc,
                     float way) const {
    // Wrapping first keeps a full turn from being charged: 350 against a cannon at 10 becomes -10,
    // a turn of 20, which costs 1.
    const float turn = std::fabs(wrapNear(flight.angles.turn, cannon_.YRotation) - cannon_.YRotation);
    return glm::distance(at, from_) + (highArc ? kHighArcCost : 0.0f) + way + c.bias +
           turn * kTurnCost;
}

std::optional<Plan> Planner::choose(const std::vector<Candidate>& candidates,
                                    const std::vector<std::pair<GameObject*, bool>>& doubtful) const {
    PlanChoice choice(candidates, doubtful);
    // A variable is needed because advance counts it down by reference; it is large enough that
    // the choice runs to its end in one call.
    long unlimited = std::numeric_limits<long>::max();
    choice.advance(*this, unlimited);
    return choice.plan();
}

PlanChoice::PlanChoice(std::vector<Candidate> candidates, std::vector<std::pair<GameObject*, bool>> doubtful,
                       const Plan* last)
    : candidates_(std::move(candidates)), doubtful_(std::move(doubtful)) {
    // The candidates hold raw pointers and the choice may span frames, so these handles are asked
    // before a pointer is followed.
    for (const Candidate& c : candidates_) alive_.emplace_back(c.object);
    if (last && last->flight.throughWind) last_ = *last;
}

void PlanChoice::addOptions(const Planner& planner, size_t i) {
    const Candidate& c = candidates_[i];
    for (bool high : {false, true}) {
        if (high && c.lowArcOnly) break;
        const bool doubted =
            std::find(doubtful_.begin(), doubtful_.end(), std::make_pair(c.object, high)) != doubtful_.end();
        Option o{i, high, false, doubted, {}, {}, 0.0f};
        o.flight = planner.aimAt(c, high, o.at, o.moving);
        // Out of reach: only a wind zone may carry a low flight there.
        if (!o.flight && (high || !planner.ballistics_.windy())) continue;
        // Without a plain flight the score still needs angles. The cannon's present turn makes the
        // turn cost zero, leaving distance, bias and doubt to rank the option.
        const FlightSolution guess =
            o.flight.value_or(FlightSolution{{planner.cannon_.YRotation, -20.0f}, 0.0f, true});
        o.hopeful = planner.score(c, o.at, guess, high, 0.0f) + (doubted ? kDoubtfulCost : 0.0f);
        options_.push_back(o);
    }
}

// True means the option is dealt with, whether or not it became the best. A search already in hand
// means a resumed call, so the plain flight isn't cast again.
bool PlanChoice::check(const Planner& planner, const Option& o, long& flights) {
    const Candidate& c = candidates_[o.candidate];
    GameObject& target = *c.object;
    const Ballistics& ballistics = planner.ballistics_;
    if (!search_) {
        flight_ = o.flight;
        way_ = flight_ ? planner.wayCost(*flight_, target, o.moving) : kNowhereCost;
        ++checks_;
        // Blocked or out of reach on a plain flight: a wind zone may carry it there.
        if (way_ > 0.0f && !o.highArc && ballistics.windy()) {
            const AimAngles near = flight_ ? flight_->angles : AimAngles{planner.cannon_.YRotation, -20.0f};
            std::optional<AimAngles> from;
            if (last_ && last_->target.get() == &target && !last_->highArc) from = last_->flight.angles;
            search_.emplace(o.at, near, from);
        }
    }
    // If the search finds nothing, the plain flight and its cost stand, so a blocked target can
    // still be chosen when nothing better turns up.
    if (search_) {
        if (!search_->advance(ballistics, flights)) return false;
        const auto bent = search_->result(ballistics);
        --flights;  // the result's own flight
        search_.reset();
        if (bent) {
            flight_ = bent;
            way_ = planner.wayCost(*flight_, target, o.moving);
        }
    }
    if (!flight_ || (way_ > 0.0f && c.onlyIfClear)) return true;
    const float s = planner.score(c, o.at, *flight_, o.highArc, way_) + (o.doubted ? kDoubtfulCost : 0.0f);
    // On equal scores the option checked earlier stays.
    if (best_ && s >= best_->score) return true;
    best_ = Plan{c, Handle<GameObject>(&target), *flight_, o.highArc, o.moving, target.transform().position(), s};
    return true;
}

bool PlanChoice::advance(const Planner& planner, long& flights) {
    const Ballistics& ballistics = planner.ballistics_;
    while (!done_ && flights > 0) {
        if (nextCandidate_ < candidates_.size()) {
            const size_t i = nextCandidate_++;
            if (!alive_[i]) continue;
            const long before = ballistics.flightsStepped();
            addOptions(planner, i);
            // Only stepped flights count: a calm level's plan is made within its frame, however many targets.
            flights -= ballistics.flightsStepped() - before;
            continue;
        }
        // Sorting waits until every candidate is aimed. The list doesn't change after that, so the
        // option index stays valid from frame to frame.
        if (!sorted_) {
            std::sort(options_.begin(), options_.end(),
                      [](const Option& a, const Option& b) { return a.hopeful < b.hopeful; });
            sorted_ = true;
        }
        if (nextOption_ >= options_.size()) {
            done_ = true;
            break;
        }
        const Option& o = options_[nextOption_];
        // Options are in rising order of hopeful score and an obstacle only adds to it, so with a
        // best of 12 a next hopeful of 15 ends the choice. The cap on checks applies only once
        // there is a best, and a search under way is never cut off here.
        if (!search_ && best_ && (o.hopeful >= best_->score || checks_ >= kMaxPathChecks)) {
            done_ = true;
            break;
        }
        // The target went between frames. Its search must go too, or the next option would resume
        // it as its own.
        if (!alive_[o.candidate]) {
            search_.reset();
            ++nextOption_;
            continue;
        }
        // The index stays put, so the next call resumes this option's search.
        if (!check(planner, o, flights)) break;
        ++nextOption_;
    }
    return done_;
}

bool Planner::reaim(Plan& plan) const {
    GameObject* target = plan.target.get();
    if (!target) return false;
    // The stored pointer may be stale, and aimAt follows it, so it is renewed from the handle
    // first.
    plan.candidate.object = target;
    glm::vec3 at;
    bool moving = false;
    auto flight = aimAt(plan.candidate, plan.highArc, at, moving);
    // Only the foreseen point is kept from aimAt here; the angles come from a short search around
    // the previous aim. On failure the plan's old flight is left as it was.
    if (plan.flight.throughWind) {
        // Near its last aim or not at all: a whole new search is a new plan's, spread over frames.
        flight.reset();
        if (ballistics_.windy()) {
            WindSearch search(at, plan.flight.angles, plan.flight.angles);
            search.onlyAroundLast();
            long unlimited = std::numeric_limits<long>::max();
            search.advance(ballistics_, unlimited);
            flight = search.result(ballistics_);
        }
    }
    if (!flight) return false;
    plan.flight = *flight;
    plan.moving = moving;
    plan.targetWas = target->transform().position();
    return true;
}

}  // namespace cc
