/*
 * Holds a finger on the birds level's fire button while the cannon's present aim would send a ball
 * close to a bird, and lifts it otherwise. Called before each frame, it finds the button,
 * refreshes the verdict on the flight every few frames, then presses or releases through the
 * engine's touch input. It never turns the cannon; the angles are taken as they stand.
 */
#include "app/autoplay_birds.h"

#include <spdlog/spdlog.h>

#include "app/autoplay.h"
#include "features/pool_balls_birds_level.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_system.h"
#include "shooting/moved_cannon.h"

namespace cc {

namespace {
// The flight is looked at again this often, in frames.
constexpr int kLookEvery = 5;
}  // namespace

PoolBallsBirdsLevel* BirdFire::findButton() {
    if (PoolBallsBirdsLevel* b = button_.get()) return b;
    // A level without the button is looked at again now and then.
    if (framesSinceSearch_++ % 50 != 0) return nullptr;
    for (auto& r : engine_.roots())
        if (auto* b = r->getComponentInChildren<PoolBallsBirdsLevel>()) {
            button_.reset(b);
            return b;
        }
    return nullptr;
}

// Steps the flight from the current angles under plain gravity, as no wind is set here. One active
// bird near the path is enough.
bool BirdFire::birdInLine(const MovedCannon& cannon, const GameObject& firingPoint, float launchSpeed) const {
    const Ballistics flight(cannon, firingPoint, launchSpeed);
    const AimAngles now{cannon.YRotation, cannon.XRotation};
    for (GameObject* bird : engine_.findAllWithTag("bird"))
        if (bird->activeInHierarchy() && !bird->isDestroyPending() &&
            flight.missDistance(now, bird->transform().position()) < kNearFlight)
            return true;
    return false;
}

void BirdFire::beforeFrame(const MovedCannon& cannon, const GameObject& firingPoint) {
    PoolBallsBirdsLevel* button = findButton();
    if (!button || !button->isActiveAndEnabled()) {
        release();
        return;
    }
    // Between looks the last verdict stands, so a press or release can come up to four frames
    // late.
    if (framesSinceLook_++ % kLookEvery == 0) {
        GameObject* ballsRoot = button->Balls.get();
        GameObject* ball = ballsRoot && ballsRoot->childCount() ? ballsRoot->child(0) : nullptr;
        const SphereControlBirdsLevel* sc = ball ? ball->getComponent<SphereControlBirdsLevel>() : nullptr;
        const RigidBody* rb = ball ? ball->getComponent<RigidBody>() : nullptr;
        // Launch speed is impulse over mass; a missing or zero mass counts as 1, so with no ball
        // at all the speed is 20 / 1 = 20.
        const float mass = rb && rb->mass() > 0 ? rb->mass() : 1.0f;
        inLine_ = birdInLine(cannon, firingPoint, (sc ? sc->launchImpulse : 20.0f) / mass);
    }
    if (!inLine_) {
        release();
        return;
    }
    if (held_) return;
    UiSystem* ui = engine_.system<UiSystem>();
    if (!ui) return;
    ui->layoutNow();
    const glm::vec2 at = ui->screenPointOf(button->gameObject());
    // Only what a finger would hit there: the button or a child of it.
    for (GameObject* o = ui->raycast(at); o; o = o->parent())
        if (o == &button->gameObject()) {
            engine_.input().pressTouch(finger_, at);
            held_ = true;
            at_[0] = at.x;
            at_[1] = at.y;
            spdlog::debug("Autoplay: holds the birds' fire button");
            return;
        }
}

// Lifts the finger where it went down, even if the button has moved since; does nothing when no
// finger is held.
void BirdFire::release() {
    if (!held_) return;
    engine_.input().releaseTouch(finger_, glm::vec2(at_[0], at_[1]));
    held_ = false;
}

}  // namespace cc
