#pragma once
// The laser bonus: while the bonus timer runs the ball stream stops and a
// beam at the cannon destroys every box it touches, whatever its colour.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

// On the "ButtonLaser" button, disabled until its press enables it (the
// stock button on the same object spends the unit).
class LaserButton : public Behaviour {
public:
    Handle<LaserButton> LaserButtonScript;

    void onStart() override;
    void onActivate() override;
    void onFrame() override;
    // The press: enabling the behaviour starts the laser.
    void Enable() { setEnabled(true); }

private:
    void endLaser();
};

// On the beam (the cannon's laser emitter), whose collider is a trigger.
class LaserDamage : public Behaviour {
public:
    std::string NameBoxLayer = "redANDgreenANDyellowBoxes";

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    int boxLayer_ = -1;
};

}  // namespace cc
