#pragma once
// The autoplayer's walking cannon. In the choose-a-cannon window it takes the
// standing cannon, unless no box stands within the standing cannon's reach:
// then it takes the walking cannon (buying it with coins the first time, from
// the window or through the market's walking-cannon row). With the walking
// cannon in the level it plays it as a player does: it steers by swiping,
// holds the drive button through the touch list until a clear shot opens, and
// swipes the barrel onto the target.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/physics/physics_system.h"

namespace cc {

class Ballistics;
class HumanHand;
class Engine;
class GameObject;
class MovedCannon;
struct Shot;
struct AimAngles;

class WalkingCannonPlayer {
public:
    explicit WalkingCannonPlayer(Engine& engine);
    ~WalkingCannonPlayer();
    // Before each frame of a level; true when it fed this frame's touches
    // (the window, the market, or the walking cannon's play), so that the
    // standing cannon's aiming stays out of it.
    // `shot` is the ball that comes next.
    bool beforeFrame(const MovedCannon& standing, const GameObject& firingPoint, const Shot& shot);
    // Lifts every finger it holds (the level is over).
    void letGo();
    // The human-like player's hand, for the barrel's aim (none: the perfect one).
    void setHand(HumanHand* hand) { hand_ = hand; }
    // The touch that swipes the barrel and steers the body.
    static constexpr int kAimFinger = 8;

private:
    struct Fingers;
    bool inChooser(const MovedCannon& standing, const GameObject& firingPoint);
    bool standingReachesABox(const MovedCannon& standing, const GameObject& firingPoint);
    void play(const Shot& shot);
    GameObject* pickTarget(const Shot& shot);
    bool giveUpIfStuck();
    float frameSeconds() const;
    // The first wall of the level on the straight line between two points, not counting the cannon itself.
    std::optional<RaycastHit> wallBetween(glm::vec3 from, glm::vec3 to) const;
    // The first wall on the line between two points, up and down too.
    std::optional<RaycastHit> wallOnLine(glm::vec3 from, glm::vec3 to) const;
    // The first wall in a lane as wide as the cannon between two points (its middle and its sides).
    std::optional<RaycastHit> wallInLane(glm::vec3 from, glm::vec3 to) const;
    // A point beside the wall in the way from which `to` is in the clear, the nearest along the wall;
    // with `hops` above 1, else one from which a way round the next wall leads on to `to`.
    std::optional<glm::vec3> wayRound(glm::vec3 from, glm::vec3 to, int hops = 2) const;
    // A way round the wall between `at` and `to` before it drives into it, counted with the walls that
    // stopped it; none when too many were gone round already, or when it would only turn on the spot.
    std::optional<glm::vec3> plannedWayRound(glm::vec3 at, glm::vec3 to);
    // Where to shoot `box` from: in front of it on the cannon's side when that side is open,
    // else on the nearest side from which nothing stands between it and the box.
    glm::vec3 approachTo(const GameObject& box, glm::vec3 from) const;
    std::optional<AimAngles> clearShotAt(GameObject& box) const;
    // The aim at `box` even when something stands in the way.
    std::optional<AimAngles> bestShotAt(GameObject& box) const;
    std::optional<AimAngles> shotAt(GameObject& box, bool clear) const;
    Ballistics walkerBallistics() const;
    bool steerTowards(float turn, std::optional<float> tilt);
    // Holds Drive (1), Back (-1) or neither (0).
    void drive(int direction);

    Engine& engine_;
    Fingers* fingers_;
    HumanHand* hand_ = nullptr;
    std::optional<bool> needsWalker_;
    int framesInLevel_ = 0;
    int marketTries_ = 0;
    Handle<GameObject> target_;
    float secondsOnTarget_ = 0;
    int driving_ = 0;
    glm::vec3 driveCheckAt_{0.0f};
    float driveSeconds_ = 0;
    bool blocked_ = false;
    std::optional<glm::vec3> waypoint_;  // on the way round a wall, before the point it drives to
    float backOffSeconds_ = 0;          // backing away from a wall that stopped it,
    int backOffDirection_ = -1;         // against the way it was going
    int wallStops_ = 0;                 // walls gone round or that stopped it on the way to this target
    std::optional<glm::vec3> approach_;  // the point it drives to for the target, chosen once per target
    std::vector<Handle<GameObject>> givenUp_;
    // Boxes given up while near: shots from close by went over them, so they are shot from farther off.
    std::vector<Handle<GameObject>> tooNear_;
    int boxesAtCheck_ = -1;
    float secondsSinceCheck_ = 0;
    int firedAtCheck_ = 0;
    glm::vec3 checkedAt_{0.0f};
};

}  // namespace cc
