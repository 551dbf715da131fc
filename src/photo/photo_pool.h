#pragma once
// The photo levels' ball pool: one group of uncoloured balls that destroy any
// photo box, over the firing cycle both level kinds share; and the watch on
// it that keeps the HUD's ball count coloured.
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "shooting/ball_pool.h"

namespace cc {

class PoolBallsPhotoLevel : public BallPool {
public:
    int currIndex = 0;
    Handle<GameObject> BallsPooling;
    Handle<GameObject> SpherePointPos;  // not used by the firing cycle
    glm::vec3 vector{0.0f};
    float force = 20.0f;  // the launch impulse itself is the ball's

    static inline ClassWide<bool> shotStartBool{false};
    static inline ClassWide<bool> StartBallsPhotoLevel{false};
    static inline ClassWide<bool> AddBalls{false};
    static inline ClassWide<bool> BallsCountBool{true};
    static inline ClassWide<int> BallsCountPhotoLevel{0};
    static inline ClassWide<int> BallsCountForTextPhotoLevel{0};
    static inline ClassWide<int> CountPlusBalls{0};
    static inline ClassWide<float> BallsFrequency{0.21f};
    static inline ClassWide<bool> Loose{false};
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<PoolBallsPhotoLevel>> GetPoolBallsPhotoLevel;
    static const BallPoolKind kKind;

    static constexpr int kBallsPerBox = 9;

    PoolBallsPhotoLevel() : BallPool(kKind) {}
    void onCreate() override;
    void onStart() override;

    void PoolBallsPhotoLevel_FixedUpdate() { drivenStep(BallsPooling.get(), currIndex, "PoolBallsPhotoLevel"); }
    void WinFunction() { winStep(); }
    void GameOverFunction() { gameOverStep(); }
    static void AddBallsCount() { resumeWithReserve(kKind); }
    static void FrequencyFunc() { fastFire(kKind); }
};

// On the pool object: tells whether the pool still exists and, once a second,
// has the HUD's ball count take its warning colour when the balls run low.
class ControlEnableScripts_PhotoLevel : public Behaviour {
public:
    float WaitTimer_1_sec = 1.0f;

    static inline ClassWide<Handle<PoolBallsPhotoLevel>> PoolBallsPhotoLevelScript;
    static inline ClassWide<bool> poolBallsEnable{false};

    void onCreate() override;
    void onFrame() override;

private:
    Routine UpdateCorutine();
};

}  // namespace cc
