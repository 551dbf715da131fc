#pragma once
// The standard ball pool: firing rhythm, colour choice, win and lose checks,
// and the resume with bought balls. Its per-step work is driven by
// UpdateControl1, so switching the update-control object off holds the cannon.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "platform/core/rhythm.h"

namespace cc {

class Text;
class InstantiateCannonWallk;

class poolBalls : public Behaviour {
public:
    // Colour groups ("redSpheresParent", "greenSpheresParent", "blueSpheresParent").
    std::vector<Handle<GameObject>> ball;
    int currentIndex = 0;
    Handle<GameObject> redBoxes, greenBoxes, yellowBoxes;
    Handle<Text> TextBallsCount;
    Handle<InstantiateCannonWallk> GetInstantiateCannonWallk;
    float firingGap = 0.008f;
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

    static constexpr int kBallsPerBox = 15;
    static constexpr float kNormalFrequency = 0.21f;
    static constexpr float kFastFrequency = 0.05f;
    static constexpr float kSettleSeconds = 1.5f;

    void onCreate() override;
    void onStart() override;
    void onActivate() override;
    // Raises the due shot even while the cannon is held, as the level's rhythm runs on.
    void onPhysicsStep() override { raiseDueShot(); }

    void StartShotBalls();
    void poolBallsFixedUpdate();
    void poolBallsUpdate();
    void WinFunc();
    void GameOverFunc();
    static void AddBallsCount();
    static void BallsFrequencyFunc();
    void RestartCorut();
    void RestartChangeColorsCorutine();
    // Kept as the scenes may bind them; they stop nothing.
    void AllStopCorut() {}
    void StopCorutColors() {}

    // Balls launched since the level started, bought and free ones too (tests read it).
    int launched() const { return launched_; }

private:
    void beginFiring(double from);
    void raiseDueShot();
    Routine colourRoutine();
    void removeClearedColour(const Handle<GameObject>& boxParent, const char* groupName);
    static void showBoughtBalls(int value);

    Rhythm firing_;
    double settledAt_ = 0;  // when the level has settled and the budget is set, on the step clock
    int launched_ = 0;
};

}  // namespace cc
