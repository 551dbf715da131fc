#pragma once
// The computer playing like a player: it picks a box of the stream's current
// colour, works out the aim, and turns the cannon only by dragging a finger
// on the touch list, as a person would.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay_birds.h"
#include "app/autoplay_walking.h"
#include "app/autoplay_wind.h"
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
    // The firing point's world position and direction for a turn and tilt.
    using PoseFn = std::function<void(const AimAngles&, glm::vec3&, glm::vec3&)>;
    Ballistics(const MovedCannon& aim, const GameObject& firingPoint, float launchSpeed);
    // A cannon of another build: its firing pose comes from `pose`.
    Ballistics(PoseFn pose, float launchSpeed) : speed_(launchSpeed), pose_(std::move(pose)) {}
    void firingPose(const AimAngles& a, glm::vec3& position, glm::vec3& direction) const;
    // Closest distance of the flight to `target` within `maxSeconds`, and when.
    float missDistance(const AimAngles& a, const glm::vec3& target, float* atSeconds = nullptr,
                       bool* throughWind = nullptr) const;
    // Angles that hit `target`, low arc or high arc; none if out of reach.
    std::optional<AimAngles> solve(const glm::vec3& target, bool highArc, float nearTurn) const;
    // Angles whose straight line along the barrel (the laser's) passes through `target`.
    std::optional<AimAngles> solveBeam(const glm::vec3& target, float nearTurn) const;
    // The first object the flight meets (the ball's own layer and the ruins
    // aside), through the physics world's ray casts along the path.
    GameObject* firstHit(const AimAngles& a, Engine& engine, uint32_t layerMask) const;

    float launchSpeed() const { return speed_; }
    // Flights foreseen through the level's wind zones (none: plain gravity).
    void setWind(const WindField* wind) { wind_ = wind; }

    // Angles that hit `target` on a flight a wind zone takes over on the way,
    // by a search over turn and tilt around `near`.
    std::optional<AimAngles> solveThroughWind(const glm::vec3& target, const AimAngles& near) const;

private:
    // Turns `a` so that the firing direction's bearing matches the target's.
    void face(AimAngles& a, const glm::vec3& target) const;
    glm::mat4 parentWorld_;
    glm::vec3 pivotPosition_;
    glm::vec3 pivotScale_;
    glm::mat4 firingLocal_;
    float speed_;
    PoseFn pose_;
    const WindField* wind_ = nullptr;
};

struct LevelEnd {
    std::string result;  // "won" or "lost"
};

// A finger tap on a widget through the touch list: down in one frame, up in
// the next. Only what a finger would hit counts: the widget or a child of it.
class FingerTap {
public:
    FingerTap(Engine& engine, int finger) : engine_(engine), finger_(finger) {}
    bool press(GameObject* widget);
    // Lifts a finger put down in the last frame; call before each frame.
    void lift();
    bool down() const { return down_; }

private:
    Engine& engine_;
    int finger_;
    bool down_ = false;
    glm::vec2 at_{0.0f};
};

// Units of each bonus kind the player used in this level, by stock key.
using BonusUse = std::map<std::string, int>;

class Autoplayer {
public:
    // With `useBonuses` it also presses the bonus buttons a player would and
    // watches a rewarded video when an empty stock offers one.
    explicit Autoplayer(Engine& engine, bool useBonuses = false);
    // Feeds the touch list for the coming frame.
    void beforeFrame();
    // The level's end once the win or lose window shows.
    std::optional<LevelEnd> levelEnd() const;
    const BonusUse& bonusesUsed() const { return used_; }
    // Standing bombs and pushing explosives set off in this level.
    int bombsSetOff() const { return bombsSetOff_; }

private:
    void notePanel();
    void useBonuses();
    bool pressBonus(const char* key);
    void useBombBonus();
    bool aimSettled() const;
    void noteBombs();
    GameObject* worthyExplosive() const;
    void countSpentUnit();
    void chooseBeamTarget();
    // Where a ball fired now meets `box`, moving as it moves now.
    std::optional<AimAngles> leadAim(const Ballistics& b, GameObject& box, bool high, glm::vec3& at) const;
    bool findRig();
    void chooseTarget();
    // What the next shot can hit and how fast it flies, for the shot that
    // is coming: the stream's colour, a special ball, or the one-colour ball.
    struct Aiming {
        std::vector<GameObject*> targets;
        float speed = 20.0f;
        int mode = -1;
    };
    Aiming whatToAimAt(bool withPickups);
    bool pickTarget(const Aiming& a);
    // Where a target will be when a ball gets there: a carried target moves on.
    glm::vec3 aimPoint(GameObject& target, const Ballistics& ballistics, const AimAngles* aim) const;
    void dragTowards(const AimAngles& want);
    void release();

    Engine& engine_;
    Handle<MovedCannon> cannon_;
    Handle<GameObject> firingPoint_;
    Handle<GameObject> target_;
    std::optional<AimAngles> aim_;
    int targetColour_ = -1;
    bool targetMoving_ = false;
    bool beamAim_ = false;
    int framesOnTarget_ = 0;
    WindField wind_;
    bool fingerDown_ = false;
    uint64_t stepOfLastMove_ = UINT64_MAX;
    glm::vec2 finger_{0.0f};
    bool useBonuses_ = false;
    FingerTap bonusTap_;
    BonusUse used_;
    std::string pressedKey_;
    int stockBeforePress_ = 0;
    int framesSincePress_ = 0;
    bool watchedVideo_ = false;
    int bombsSetOff_ = 0;
    std::vector<Handle<GameObject>> litBombs_;
    BirdFire birdFire_;
    WalkingCannonPlayer walker_;
};

}  // namespace cc
