#pragma once
// The computer playing like a player: it picks a target for the coming shot
// (a box of the stream's colour, a pickup, a bomb...), works out the aim, and
// turns the cannon only by dragging a finger on the touch list, as a person
// would.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay_birds.h"
#include "app/autoplay_candidates.h"
#include "app/autoplay_planner.h"
#include "app/autoplay_skill.h"
#include "app/autoplay_walking.h"
#include "app/autoplay_wind.h"
#include "platform/core/handle.h"

namespace cc {

class Engine;
class GameObject;
class MovedCannon;

struct LevelEnd {
    std::string result;  // "won" or "lost"
};

// Balls fired in the level so far, with the balls pickups paid counted back in.
int ballsFired();
// The object at `path` (child names) under the level's canvas; none if it has none.
GameObject* onCanvas(const std::string& path);
// The running level's bonus panel holder, and whether its bonus timer runs.
GameObject* bonusPanel();
bool bonusTimerActive();
// Grows whenever the level gives something back: a box gone, a payout.
int levelProgress();
// This many balls at one target with nothing destroyed or paid: the aim was wrong, another target gets a turn.
constexpr int kShotsInVain = 18;
// The longest finger move in one frame: a brisk swipe's pace (a finger's speed does not depend on how
// often the screen is drawn), or a player's hand's when it is given, and never so far that a long
// frame lifts the finger. The last frame's length stands for the coming one's.
float dragPixelsThisFrame(const Engine& engine, const HumanHand* hand, float dpi);
// A brisk swipe, in pixels a second.
constexpr float kBriskDragPixelsPerSecond = 2400.0f;
// The same pace over `seconds` of dragging, for a finger that moves less often than every frame;
// `brisk` stands for a swipe's pace where no hand is given.
float dragPixelsOver(const HumanHand* hand, float dpi, float seconds, float brisk = kBriskDragPixelsPerSecond);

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
    // watches a rewarded video when an empty stock offers one. `skill` says
    // how well it aims (autoplay_skill.h).
    explicit Autoplayer(Engine& engine, bool useBonuses = false, PlayerSkill skill = {});
    // Feeds the touch list for the coming frame.
    void beforeFrame();
    // The level's end once the win or lose window shows.
    std::optional<LevelEnd> levelEnd() const;
    const BonusUse& bonusesUsed() const { return used_; }
    // What the cannon is being aimed at; none before the first aim.
    GameObject* target() const { return target_.get(); }

private:
    void notePanel();
    void useBonuses();
    bool answerPictureQuestion();
    bool pressBonus(const char* key);
    void useBombBonus();
    bool aimSettled() const;
    void countSpentUnit();
    void chooseBeamTarget();
    bool findRig();
    // The shot that is coming: the stream's colour, a special ball, or the one-colour ball.
    Shot comingShot() const;
    bool ballsLow() const;
    // Keeps the plan while nothing it rests on has changed; aims again at a target that moved.
    void chooseTarget();
    bool planStands(const Shot& shot);
    // Starts a new choice of target; goOnPlanning takes it on a frame's share, keeping the old aim till it is made.
    void plan(const Shot& shot);
    void goOnPlanning(const Shot& shot);
    Planner plannerFor(const Shot& shot);
    void dragTowards(const AimAngles& want);
    void release();

    Engine& engine_;
    Handle<MovedCannon> cannon_;
    Handle<GameObject> firingPoint_;
    Handle<GameObject> target_;
    std::optional<AimAngles> aim_;
    bool beamAim_ = false;
    // The plan and what it rests on: the shot, the boxes standing, the balls
    // left, the wind, and the balls fired since it last paid off.
    std::optional<Plan> plan_;
    std::optional<PlanChoice> choice_;  // the next plan, still being made
    int planShot_ = -1;
    int boxesAtPlan_ = -1;
    bool lowAtPlan_ = false;
    int firedAtProgress_ = 0;
    int payoutsAtProgress_ = 0;
    std::vector<std::pair<Handle<GameObject>, bool>> doubtful_;  // flights shot in vain: target, high arc
    WindField wind_;
    bool fingerDown_ = false;
    uint64_t stepOfLastMove_ = UINT64_MAX;
    glm::vec2 finger_{0.0f};
    bool useBonuses_ = false;
    FingerTap bonusTap_;
    FingerTap askTap_;
    BonusUse used_;
    std::string pressedKey_;
    int stockBeforePress_ = 0;
    int framesSincePress_ = 0;
    bool watchedVideo_ = false;
    BirdFire birdFire_;
    WalkingCannonPlayer walker_;
    std::optional<HumanHand> hand_;  // none: the perfect player
};

}  // namespace cc
