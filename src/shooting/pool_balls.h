#pragma once
// The standard ball pool: a group of balls per colour and the colour drawn
// every 5 s, over the firing cycle both level kinds share. Its per-step work
// is driven by UpdateControl1, so switching the update-control object off
// holds the cannon.
#include <string>
#include <vector>

#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "shooting/ball_pool.h"

namespace cc {

class poolBalls : public BallPool {
public:
    // Colour groups ("redSpheresParent", "greenSpheresParent", "blueSpheresParent").
    std::vector<Handle<GameObject>> ball;
    int currentIndex = 0;
    Handle<GameObject> redBoxes, greenBoxes, yellowBoxes;
    float colourWait = 5.0f;

    static inline ClassWide<int> BallsCount{0};
    static inline ClassWide<int> BallsCountForText{0};
    static inline ClassWide<int> arrayColors{0};
    static inline ClassWide<float> BallsFrequency{0.0f};
    static inline ClassWide<bool> shotStart{false};
    static inline ClassWide<bool> BallsCountBool{true};
    static inline ClassWide<bool> StartBalls{false};
    static inline ClassWide<bool> AddBalls{false};
    static inline ClassWide<Handle<poolBalls>> GetPoolBalls;
    static inline ClassWide<Handle<GameObject>> tr;
    static const BallPoolKind kKind;

    static constexpr int kBallsPerBox = 15;

    poolBalls() : BallPool(kKind) {}
    void onCreate() override;
    void onStart() override;
    void onActivate() override;

    void poolBallsFixedUpdate();
    void poolBallsUpdate();
    void WinFunc() { winStep(); }
    void GameOverFunc() { gameOverStep(); }
    static void AddBallsCount() { resumeWithReserve(kKind); }
    static void BallsFrequencyFunc() { fastFire(kKind); }
    void RestartChangeColorsCorutine();
    // Kept as the scenes may bind them; they stop nothing.
    void AllStopCorut() {}
    void StopCorutColors() {}

private:
    Routine colourRoutine();
    void removeClearedColour(const Handle<GameObject>& boxParent, const char* groupName);
};

}  // namespace cc
