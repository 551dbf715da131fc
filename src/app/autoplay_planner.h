#pragma once
// Choosing the shot: every candidate is aimed at in closed form on both arcs
// and scored; the flights are then checked against the level with ray casts
// in the order of their scores, only as far as the best clear one.
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay_ballistics.h"
#include "app/autoplay_candidates.h"
#include "platform/core/handle.h"

namespace cc {

struct Plan {
    Candidate candidate;  // its object is `target`, which outlives it only as a handle
    Handle<GameObject> target;
    FlightSolution flight;
    bool highArc = false;
    bool moving = false;             // carried or sliding: aimed ahead, and again as it goes
    glm::vec3 targetWas{0.0f};       // where the target stood when aimed
    float score = 0.0f;
};

// From aiming to the ball's launch, about: the next shot and the turn.
constexpr float kLaunchDelay = 0.2f;

class Planner {
public:
    Planner(Engine& engine, const MovedCannon& cannon, const GameObject& firingPoint, float launchSpeed,
            const WindField* wind);

    // The best target of `candidates`; the flights in `doubtful` (a target
    // and whether on the high arc) have been shot in vain and rank lower.
    std::optional<Plan> choose(const std::vector<Candidate>& candidates,
                               const std::vector<std::pair<GameObject*, bool>>& doubtful = {}) const;
    // The plan's target aimed at again from where it is now, on the same arc;
    // false if it is gone or out of reach.
    bool reaim(Plan& plan) const;

    // The one scoring rule: near targets first, a small turn over a big one,
    // the high arc only when needed, and a flight that meets something else
    // first (`way`, from wayCost) far behind.
    float score(const Candidate& c, const glm::vec3& at, const FlightSolution& flight, bool highArc, float way) const;

    const Ballistics& ballistics() const { return ballistics_; }

private:
    std::optional<FlightSolution> aimAt(const Candidate& c, bool highArc, glm::vec3& at, bool& moving) const;
    // Nothing when the flight meets the target before anything else (or, for
    // a moving one, nothing at all); a cost when it meets something else or nothing.
    float wayCost(const FlightSolution& flight, GameObject& target, bool moving) const;

    Engine& engine_;
    const MovedCannon& cannon_;
    glm::vec3 from_;
    Ballistics ballistics_;
    uint32_t mask_;
};

// Where a target will be `seconds` from now: a path carries it on, a sliding
// body keeps its velocity, a standing one stays.
glm::vec3 whereAfter(const Candidate& c, GameObject& target, float seconds);

}  // namespace cc
