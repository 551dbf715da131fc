#pragma once
// The laser bonus: while the bonus timer runs the ball stream stops and a
// beam at the cannon destroys every box it touches, whatever its colour.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

// What differs between the standard and the photo laser.
struct LaserKind {
    ClassWide<int>* timer;     // the bonus timer it ends on
    void (*ballStream)(bool);  // stops (false) and resumes the level's ball stream
};

// On the "ButtonLaser" button, disabled until its press enables it (the
// stock button on the same object spends the unit).
class Laser : public Behaviour {
public:
    explicit Laser(const LaserKind& kind) : kind_(kind) {}

    void onActivate() override;
    void onFrame() override;
    // The press: enabling the behaviour starts the laser.
    void Enable() { setEnabled(true); }

private:
    void endLaser();
    const LaserKind& kind_;
};

// Stops the stream by disabling the ball pool behaviour.
class LaserButton : public Laser {
public:
    Handle<LaserButton> LaserButtonScript;
    static const LaserKind kKind;

    LaserButton() : Laser(kKind) {}
    void onStart() override;
};

// Stops the stream by switching the photo update-control object off.
class LaserButton_PhotoLevel : public Laser {
public:
    static const LaserKind kKind;
    LaserButton_PhotoLevel() : Laser(kKind) {}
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
