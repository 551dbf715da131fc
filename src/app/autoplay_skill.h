#pragma once
// How well the autoplayer plays. The perfect player aims the instant it has a
// plan and drags straight onto it; the human one plays like a good new
// player: it takes a moment before each new aim, drags at a finger's speed,
// lands a few degrees off, shoots only at what it can see from the camera, and
// leads a moving box by the way it moves now, not by where its ride will turn.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay_ballistics.h"
#include "app/autoplay_candidates.h"

namespace cc {

class Engine;
class GameObject;

enum class AutoplaySkill { Perfect, Human };

// "perfect" or "human"; none for anything else.
std::optional<AutoplaySkill> autoplaySkillFromName(const std::string& name);

// The skill and the seed its own random draws start from (the run's seed),
// so a human-like run is repeatable and the game's own draws stay as they are.
struct PlayerSkill {
    AutoplaySkill kind = AutoplaySkill::Perfect;
    uint64_t seed = 1;
};

// The player's hand between the planner's aim and the finger on the screen.
class HumanHand {
public:
    static constexpr double kReactionSeconds = 0.3;
    static constexpr float kTurnNoiseDegrees = 1.5f;   // spread of where a new aim lands
    static constexpr float kTiltNoiseDegrees = 0.8f;
    static constexpr float kFingerInchesPerSecond = 8.0f;  // a steady aiming swipe, about 20 cm a second
    // After this many balls at one aim with nothing gained, the player sees the miss and aims again.
    static constexpr int kBallsBeforeCorrecting = 6;

    explicit HumanHand(uint64_t seed);

    // Where the finger heads now for the planner's aim `want` at `target`:
    // none while the player is still taking in a new aim. A new target is a
    // new aim; the same one moving or settling is followed without a pause,
    // unless the aim jumps (another arc). `now` is the game's real-time
    // clock; `fired` the balls fired so far and `progress` a count that grows
    // whenever the level gives something back (a box gone, a payout).
    std::optional<AimAngles> aimFor(const AimAngles& want, const void* target, double now, int fired, int progress);
    // The longest finger move in `seconds` (a frame) on a screen of `dpi`.
    static float dragPixels(float dpi, float seconds);

private:
    void startNewAim(const AimAngles& want, const void* target, double now, int fired, int progress);

    std::mt19937_64 random_;
    std::normal_distribution<float> unit_{0.0f, 1.0f};
    std::optional<AimAngles> planned_;  // the planner's aim the hand is working towards
    const void* target_ = nullptr;      // what it is aimed at; compared, never read
    AimAngles off_{};                   // how far the hand lands from it
    double readyAt_ = 0.0;
    int firedAtAim_ = 0;
    int progressAtAim_ = 0;
};

// Drops the candidates the player cannot see from the main camera: behind
// it, off the screen, or hidden behind something else (the player's own
// cannon, `shooter`, aside). With `rememberIfNoneSeen`, when none is seen
// all stay: the player remembers the boxes of the level's opening view.
void keepSeenFromCamera(Engine& engine, std::vector<Candidate>& candidates, const GameObject* shooter,
                        bool rememberIfNoneSeen);

}  // namespace cc
