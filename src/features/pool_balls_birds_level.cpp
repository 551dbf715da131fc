/*
 * Launches the children of Balls in turn while the button is held. The rhythm started by
 * RestartCorut sets shotStart, and a physics step that finds both shotStart and PressButtonBool
 * true activates the next ball and clears shotStart.
 */
#include "features/pool_balls_birds_level.h"

#include <spdlog/spdlog.h>

#include "platform/core/registry.h"
#include "platform/physics/rigid_body.h"
#include "shooting/sphere_control.h"

namespace cc {

std::string PoolBallsBirdsLevel::checkData() const {
    return Balls ? std::string() : "PoolBallsBirdsLevel has no Balls (set it to the object whose children are its balls)";
}

void PoolBallsBirdsLevel::onStart() {
    WaitTime = SphereDrop1;
    WaitTime2 = SphereDrop2;
    shotStart = false;
    RestartCorut();
}

// A launch is allowed once per cycle of 0.2 s + 0.008 s of game time, the first 0.2 s in.
void PoolBallsBirdsLevel::RestartCorut() { firing_.start(stepClock(), WaitTime); }

void PoolBallsBirdsLevel::onPhysicsStep() {
    // shotStart is a flag, not a count: however long the button is up, one launch at most is
    // waiting for the press.
    if (firing_.take(stepClock(), WaitTime + WaitTime2)) shotStart = true;
    if (!PressButtonBool || !shotStart) return;
    GameObject* balls = Balls.get();
    if (!balls || balls->childCount() == 0) return;
    spdlog::debug("fire");
    if (SpecialBallcurrentIndex < 0 || static_cast<size_t>(SpecialBallcurrentIndex) >= balls->childCount())
        SpecialBallcurrentIndex = 0;
    GameObject* ball = balls->child(static_cast<size_t>(SpecialBallcurrentIndex));
    // Switching off first makes a ball that is still active go through activation again.
    ball->setActive(false);
    ball->setActive(true);
    ++launched_;
    // With three children the index runs 0, 1, 2, 0.
    if (static_cast<size_t>(++SpecialBallcurrentIndex) >= balls->childCount()) SpecialBallcurrentIndex = 0;
    shotStart = false;
}

}  // namespace cc

using cc::PoolBallsBirdsLevel;
using cc::SphereControlBirdsLevel;
CC_REGISTER_COMPONENT(PoolBallsBirdsLevel) {
    t.field("Balls", &PoolBallsBirdsLevel::Balls);
    t.op("RestartCorut", &PoolBallsBirdsLevel::RestartCorut);
    t.check(&PoolBallsBirdsLevel::checkData);
}
CC_REGISTER_COMPONENT(SphereControlBirdsLevel) {}
