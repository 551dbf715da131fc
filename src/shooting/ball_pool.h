#pragma once
// The firing cycle both level kinds share: the settle before the stream, the
// budget of balls per box, the rhythm of shots, the driven step that launches
// one pooled ball, the win and lose checks after it and the resume with the
// reserve balls. Each kind's class keeps its own class-wide fields.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "platform/core/rhythm.h"

namespace cc {

class Text;
class InstantiateCannonWallk;
class BallPool;
struct UpdateControlKind;

// What differs between the standard and the photo pool.
struct BallPoolKind {
    ClassWide<int>* BallsCount;          // balls left
    ClassWide<int>* BallsCountForText;   // balls at the start of the stream
    ClassWide<bool>* shotStart;          // a launch is due at the next driven step
    ClassWide<bool>* StartBalls;         // the stream has started
    ClassWide<bool>* AddBalls;           // the player resumed with the reserve balls
    ClassWide<bool>* BallsCountBool;     // each launch uses up a ball
    ClassWide<float>* BallsFrequency;    // seconds between launches
    ClassWide<Handle<GameObject>>* tr;   // the pool object
    ClassWide<bool>* Loose;              // the level was lost and not resumed; none: a cleared level always wins
    const UpdateControlKind* updateControl;  // the holder whose driving the win stops
    BallPool* (*pool)();                 // the level's pool of this kind, if any
    int ballsPerBox;
    bool oneFrameGap;        // the cycle's second wait is one frame, not `firingGap` seconds
    bool clampAfterFlag;     // the driven step clamps the count only when a launch is due
    bool winStoresReserve;   // the win stores the balls left as the reserve once resumed
    ClassWide<bool>* winClears;  // a flag the win clears; none
    bool endHidesPlay;       // the end hides the bonus timer image and the bonus buttons (and the win, the sounds)
    int lostImage;           // the HUD image the loss shows
    int resumeHides[2];      // the HUD images the resume hides; -1: none
    bool lossStopsFiring;    // the loss stops the rhythm and the resume starts it again
    void (*lossShown)();     // the kind's own step once the loss shows; none
};

class BallPool : public Behaviour {
public:
    Handle<Text> TextBallsCount;
    Handle<InstantiateCannonWallk> GetInstantiateCannonWallk;
    float firingGap = 0.008f;

    static constexpr float kNormalFrequency = 0.21f;
    static constexpr float kFastFrequency = 0.05f;
    static constexpr float kSettleSeconds = 1.5f;
    static constexpr const char* kReserveKey = "PrefsBallsCountPlusInt";

    void onCreate() override;
    void onStart() override;
    // Raises the due shot even while the cannon is held, as the level's rhythm runs on.
    void onPhysicsStep() override { raiseDueShot(); }

    void StartShotBalls();
    void RestartCorut();

    // Balls launched since the level started, bought and free ones too (tests read it).
    int launched() const { return launched_; }
    const BallPoolKind& kind() const { return kind_; }

    // The resume after a loss: the level gets the whole reserve and firing goes on.
    static void resumeWithReserve(const BallPoolKind& kind);
    // The fire-rate bonus: launches are free and come every 0.05 s.
    static void fastFire(const BallPoolKind& kind);
    // Its end: launches count again and come at the normal rate.
    static void normalRate(const BallPoolKind& kind);

protected:
    explicit BallPool(const BallPoolKind& kind) : kind_(kind) {}
    // One driven step launching from `group`; `index` is the next of its balls.
    void drivenStep(GameObject* group, int& index, const char* groupName);
    void winStep();
    void gameOverStep();
    void raiseDueShot();
    static void showReserve(int value);

private:
    void beginFiring(double from);

    const BallPoolKind& kind_;
    Rhythm firing_;
    double settledAt_ = 0;  // when the level has settled and the budget is set, on the step clock
    int launched_ = 0;
};

}  // namespace cc
