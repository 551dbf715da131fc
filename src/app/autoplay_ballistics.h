#pragma once
// Where a ball fired at a turn and tilt of the cannon goes, and the turn and
// tilt that send it to a point. A ball flies without drag, so its flight is a
// parabola worked out in closed form; only a wind zone on the way needs the
// flight stepped through.
#include <cstdint>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

namespace cc {

class Engine;
class GameObject;
class MovedCannon;
class WindField;

// A cannon ball's radius, for where its flight touches things.
constexpr float kBallRadius = 0.25f;

struct AimAngles {
    float turn = 0;  // MovedCannon's YRotation
    float tilt = 0;  // MovedCannon's XRotation
};

// The launch speed of a pooled ball or a template's ball given `impulse`.
float launchSpeed(GameObject* ball, float impulse);

// `angle` in degrees, a whole turn on or back so that it lies within half a turn of `near`.
float wrapNear(float angle, float near);

// Angles that reach a point, and how long the ball takes to get there.
struct FlightSolution {
    AimAngles angles;
    float seconds = 0.0f;
    bool throughWind = false;  // a wind zone takes the ball on the way
};

class Ballistics {
public:
    // `physicsStep` is the world's step: a stepped ball falls a little
    // faster than the smooth parabola, and the aim allows for it.
    Ballistics(const MovedCannon& aim, const GameObject& firingPoint, float launchSpeed, float physicsStep = 0.02f);
    // The firing point's world position and direction for a turn and tilt.
    using PoseFn = std::function<void(const AimAngles&, glm::vec3&, glm::vec3&)>;
    // A cannon of another build: its firing pose comes from `pose`; its aims
    // come from a scan of each arc's tilts (see solve).
    Ballistics(PoseFn pose, float launchSpeed, float physicsStep = 0.02f);
    void firingPose(const AimAngles& a, glm::vec3& position, glm::vec3& direction) const;
    // The ball's position `seconds` after a launch at `a`, wind aside.
    glm::vec3 positionAt(const AimAngles& a, float seconds) const;

    // Angles whose flight passes through `target`, on the low or the high
    // arc; none if it is out of reach or beyond the cannon's tilt.
    std::optional<FlightSolution> solve(const glm::vec3& target, bool highArc, float nearTurn) const;
    // Angles whose straight line along the barrel (the laser's) passes through `target`.
    std::optional<AimAngles> solveBeam(const glm::vec3& target, float nearTurn) const;
    // Angles for the flight stepped through the wind zones, facing `target`:
    // a scan of the arc's tilts, for when a zone bends the plain parabola.
    std::optional<FlightSolution> solveStepped(const glm::vec3& target, bool highArc, float nearTurn) const;
    // Angles that hit `target` on a flight a wind zone takes over on the way,
    // by a search over turn and tilt around `near` (a WindSearch run to its end).
    std::optional<FlightSolution> solveThroughWind(const glm::vec3& target, const AimAngles& near) const;

    // Closest distance of the stepped flight (through the wind) to `target`, and when.
    float missDistance(const AimAngles& a, const glm::vec3& target, float* atSeconds = nullptr,
                       bool* throughWind = nullptr) const;
    // The first object the flight meets within `seconds` (the layers in
    // `layerMask` only), through the physics world's ray casts along the path.
    GameObject* firstHit(const AimAngles& a, Engine& engine, uint32_t layerMask, float seconds) const;

    float launchSpeed() const { return speed_; }
    // Flights stepped so far (each missDistance is one), for a planner that spreads its work over frames.
    long flightsStepped() const { return flights_; }
    // Flights foreseen through the level's wind zones (none: plain gravity).
    void setWind(const WindField* wind) { wind_ = wind; }
    bool windy() const;

private:
    // Turns `a` so that the firing direction's bearing matches the target's.
    void face(AimAngles& a, const glm::vec3& target) const;
    glm::mat4 parentWorld_;
    glm::vec3 pivotPosition_;
    glm::vec3 pivotScale_;
    glm::mat4 firingLocal_;
    float speed_;
    PoseFn pose_;
    float minTilt_, maxTilt_;
    float sinkSpeed() const;
    glm::vec3 launchVelocity(const glm::vec3& direction) const;
    float step_;
    const WindField* wind_ = nullptr;
    mutable long flights_ = 0;
};

// The search for a flight a wind zone takes to `target`, a few flights at a
// time so that it can go on over several frames: first around `last` (the
// solution of a frame before, which mostly still serves), then over the whole
// grid of turns and tilts around `near`, then finer around the best.
class WindSearch {
public:
    WindSearch(const glm::vec3& target, const AimAngles& near, std::optional<AimAngles> last = std::nullopt);
    // Flies up to `flights` more flights (fewer left in it afterwards); true once the search is over.
    bool advance(const Ballistics& ballistics, long& flights);
    // Only the look around `last`: the search ends there, found or not.
    void onlyAroundLast() { wholeGrid_ = false; }
    // Once over: the solution, if any (one flight more, for its time).
    std::optional<FlightSolution> result(const Ballistics& ballistics) const;

private:
    enum class Stage { Last, Grid, Finer, Done };
    void tryAim(const Ballistics& ballistics, const AimAngles& aim);
    // The finer passes around the best so far, one flight a call; true when they are through.
    bool refine(const Ballistics& ballistics);
    void startRefining();

    glm::vec3 target_;
    AimAngles near_;
    std::optional<AimAngles> last_;
    bool wholeGrid_ = true;
    bool triedLast_ = false;
    Stage stage_;
    AimAngles best_;
    float bestMiss_;
    float turn_ = 0.0f, tilt_ = 0.0f;  // the grid's next point
    // The finer passes: step size, round, which neighbour, and the centre of the round.
    float stepSize_ = 0.0f;
    int round_ = 0, neighbour_ = 0;
    AimAngles centre_;
};

}  // namespace cc
