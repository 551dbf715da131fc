#pragma once
// The computer playing like a player: it picks a box of the stream's current
// colour, works out the aim, and turns the cannon only by dragging a finger
// on the touch list, as a person would.
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/handle.h"

namespace cc {

class Engine;
class GameObject;
class MovedCannon;

struct AimAngles {
    float turn = 0;  // MovedCannon's YRotation
    float tilt = 0;  // MovedCannon's XRotation
};

// Where a ball fired at these angles goes: the firing point's pose for the
// cannon's turn and tilt, and the flight under gravity.
class Ballistics {
public:
    Ballistics(const MovedCannon& aim, const GameObject& firingPoint, float launchSpeed);
    void firingPose(const AimAngles& a, glm::vec3& position, glm::vec3& direction) const;
    // Closest distance of the flight to `target` within `maxSeconds`, and when.
    float missDistance(const AimAngles& a, const glm::vec3& target, float* atSeconds = nullptr) const;
    // Angles that hit `target`, low arc or high arc; none if out of reach.
    std::optional<AimAngles> solve(const glm::vec3& target, bool highArc, float nearTurn) const;
    // The first object the flight meets (the ball's own layer and the ruins
    // aside), through the physics world's ray casts along the path.
    GameObject* firstHit(const AimAngles& a, Engine& engine, uint32_t layerMask) const;

    float launchSpeed() const { return speed_; }

private:
    glm::mat4 parentWorld_;
    glm::vec3 pivotPosition_;
    glm::vec3 pivotScale_;
    glm::mat4 firingLocal_;
    float speed_;
};

struct LevelEnd {
    std::string result;  // "won" or "lost"
};

class Autoplayer {
public:
    explicit Autoplayer(Engine& engine);
    // Feeds the touch list for the coming frame.
    void beforeFrame();
    // The level's end once the win or lose window shows.
    std::optional<LevelEnd> levelEnd() const;

private:
    bool findRig();
    void chooseTarget();
    void dragTowards(const AimAngles& want);
    void release();

    Engine& engine_;
    Handle<MovedCannon> cannon_;
    Handle<GameObject> firingPoint_;
    Handle<GameObject> target_;
    std::optional<AimAngles> aim_;
    int targetColour_ = -1;
    int framesOnTarget_ = 0;
    bool fingerDown_ = false;
    uint64_t stepOfLastMove_ = UINT64_MAX;
    glm::vec2 finger_{0.0f};
};

}  // namespace cc
