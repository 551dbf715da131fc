#pragma once
// The HUD image group, the ball counter and the small self-timing
// behaviours of the canvas.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "photo/photo_pool.h"
#include "shooting/ball_pool.h"
#include "shooting/pool_balls.h"

namespace cc {

class Text;

// Children: 0 bonus timer, 1 box-counter icons (2 stone icon, 4 lightning),
// 2 standard lost-level image, 3 photo lost-level image, 4 advert loading.
// One class serves both level kinds; only standard levels show the stone icon.
class ImagesControl : public Behaviour {
public:
    int CountBoxesImages = 1;
    int molniyaIconInt = 4;
    int ImageLoadingAdInt = 4;

    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<GameObject>> MolniyaObj;
    static inline ClassWide<Handle<GameObject>> ImageLoadingAd;
    static inline ClassWide<bool> EnableChild{false};
    static inline ClassWide<int> IntChild{0};

    void onStart() override;
    static void ActivateChildrenObj(int index, bool on);
};

// The ball counter text: refreshed once a second while shots use up balls.
// Its kind is the pool it reads: the standard pool, or the photo levels' one.
class BallCounterText : public Behaviour {
public:
    Handle<Text> GetText;
    float refreshWait = 1.0f;
    void onStart() override;
    void RestartCorutStartText();
    // A timed bonus has ended: the refresh, which stops while shots cost nothing, starts again.
    void resumeIfStopped();
    // Shows the count at once, between the once-a-second refreshes (the level just ended).
    void showNow();

protected:
    explicit BallCounterText(const BallPoolKind& pool) : pool_(pool) {}

private:
    Routine counterRoutine();
    int ballsToShow() const;
    const BallPoolKind& pool_;
    bool stopped_ = false;
};

class TextBallsCount : public BallCounterText {
public:
    TextBallsCount() : BallCounterText(poolBalls::kKind) {}
};

class TextBallsCount_PhotoLevel : public BallCounterText {
public:
    TextBallsCount_PhotoLevel() : BallCounterText(PoolBallsPhotoLevel::kKind) {}
};

class ParticlesControl : public Behaviour {
public:
    int childInt = 0;
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<bool> EnableChildBool{false};
    void onStart() override;
    static void EnableChildFunc(int child, bool on);
};

// Switches its own object off 2 s after every activation.
class EnableObj : public Behaviour {
public:
    float delay = 2.0f;
    void onActivate() override;
    void EnableObjFunc();
};

// Switches its own object off 9 s after every activation.
class SetActiveObject : public Behaviour {
public:
    float delay = 9.0f;
    void onActivate() override;
};

// Counts as a moving object of the level while active.
class PlusAnimObject : public Behaviour {
public:
    void onActivate() override;
    void onDeactivate() override;
};

class OtherFunctions : public Behaviour {
public:
    void MirrorAnimFilmBands();
};

// Copies its template under itself at start, with local scale 1.
class InstantiateObjects : public Behaviour {
public:
    std::string objectTemplate;
    void onStart() override;
};

}  // namespace cc
