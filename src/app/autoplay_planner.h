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

class Planner;

// One choice of target, made over as many frames as its flights need: each
// frame's planner goes on with it for a bounded number of stepped flights
// (a search through the wind takes a few frames), so that no frame stalls.
class PlanChoice {
public:
    // `last`, if any, is the plan this one replaces: a search through the
    // wind for its target starts from its aim.
    PlanChoice(std::vector<Candidate> candidates, std::vector<std::pair<GameObject*, bool>> doubtful,
               const Plan* last = nullptr);
    // Goes on for up to `flights` stepped flights (fewer left afterwards; it may go a little over to finish a
    // candidate's aim); true once the choice is made.
    bool advance(const Planner& planner, long& flights);
    // Once made: the best target, if any could be reached.
    const std::optional<Plan>& plan() const { return best_; }

private:
    struct Option {
        size_t candidate;
        bool highArc;
        bool moving;
        bool doubted;
        glm::vec3 at;
        std::optional<FlightSolution> flight;  // none: out of reach on a plain flight
        float hopeful;                         // its score if the way is clear
    };
    void addOptions(const Planner& planner, size_t candidate);
    // The option's flight checked along its way; false while a search through the wind goes on.
    bool check(const Planner& planner, const Option& o, long& flights);

    std::vector<Candidate> candidates_;
    std::vector<Handle<GameObject>> alive_;  // each candidate's object, which may go between frames
    std::vector<std::pair<GameObject*, bool>> doubtful_;
    std::optional<Plan> last_;
    std::vector<Option> options_;
    size_t nextCandidate_ = 0;
    bool sorted_ = false;
    size_t nextOption_ = 0;
    int checks_ = 0;
    // The option being checked: its flight and way so far, and its search through the wind, going on.
    std::optional<FlightSolution> flight_;
    float way_ = 0.0f;
    std::optional<WindSearch> search_;
    std::optional<Plan> best_;
    bool done_ = false;
};

class Planner {
public:
    // `wind`, if any, has its zones' volumes taken again where they stand now. With `foreseesRides` a box
    // on an animated deck is led by the deck's ride (whereAfter).
    Planner(Engine& engine, const MovedCannon& cannon, const GameObject& firingPoint, float launchSpeed,
            WindField* wind, bool foreseesRides = true);

    // The best target of `candidates`; the flights in `doubtful` (a target
    // and whether on the high arc) have been shot in vain and rank lower.
    // All in this frame: a PlanChoice run to its end.
    std::optional<Plan> choose(const std::vector<Candidate>& candidates,
                               const std::vector<std::pair<GameObject*, bool>>& doubtful = {}) const;
    // The plan's target aimed at again from where it is now, on the same arc
    // (through the wind: only near its last aim); false if it is gone or out of
    // reach there.
    bool reaim(Plan& plan) const;

    // The one scoring rule: near targets first, a small turn over a big one,
    // the high arc only when needed, and a flight that meets something else
    // first (`way`, from wayCost) far behind.
    float score(const Candidate& c, const glm::vec3& at, const FlightSolution& flight, bool highArc, float way) const;

    const Ballistics& ballistics() const { return ballistics_; }

private:
    friend class PlanChoice;
    std::optional<FlightSolution> aimAt(const Candidate& c, bool highArc, glm::vec3& at, bool& moving) const;
    // Nothing when the flight meets the target before anything else (or, for
    // a moving one, nothing at all); a cost when it meets something else or nothing.
    float wayCost(const FlightSolution& flight, GameObject& target, bool moving) const;

    Engine& engine_;
    const MovedCannon& cannon_;
    glm::vec3 from_;
    Ballistics ballistics_;
    uint32_t mask_;
    bool foreseesRides_;
};

// Where a target will be `seconds` from now: a path carries it on, a sliding
// body keeps its velocity, a standing one stays. With `foreseesRides` an
// animated deck under it takes it where the deck's ride goes, turns and all.
glm::vec3 whereAfter(const Candidate& c, GameObject& target, float seconds, bool foreseesRides = true);

}  // namespace cc
