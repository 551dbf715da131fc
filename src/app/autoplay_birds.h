#pragma once
// The autoplayer's hand on the bird levels' fire button: it holds the button
// down, through the touch list, while a bird is in the line of fire, and
// lets go when none is.
#include "platform/core/handle.h"

namespace cc {

class Engine;
class GameObject;
class MovedCannon;
class PoolBallsBirdsLevel;

class BirdFire {
public:
    BirdFire(Engine& engine, int finger) : engine_(engine), finger_(finger) {}
    ~BirdFire() { release(); }
    BirdFire(const BirdFire&) = delete;
    BirdFire& operator=(const BirdFire&) = delete;
    // Once a frame, before it: presses or lets go for the coming frame.
    void beforeFrame(const MovedCannon& cannon, const GameObject& firingPoint);
    void release();
    bool held() const { return held_; }

    // A bird this close to the flight counts as in the line of fire.
    static constexpr float kNearFlight = 2.0f;

private:
    PoolBallsBirdsLevel* findButton();
    bool birdInLine(const MovedCannon& cannon, const GameObject& firingPoint, float launchSpeed) const;

    Engine& engine_;
    int finger_;
    Handle<PoolBallsBirdsLevel> button_;
    int framesSinceSearch_ = 0;
    bool held_ = false;
    int framesSinceLook_ = 0;
    bool inLine_ = false;
    float at_[2] = {0, 0};
};

}  // namespace cc
