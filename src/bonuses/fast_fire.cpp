/*
 * Starts and ends free fast fire for the standard and photo levels, from a button or from a pickup
 * lying in the level. Activating the button, or a ball touching the pickup, shows the bonus timer
 * and switches the ball pool; onFrame then polls the timer and runs the end steps once it reads 0.
 * Both level kinds share the base classes and differ through constant tables of flags and function
 * pointers. The timer value is class-wide and stays 0 after a bonus, so it has to be armed before
 * its 0 may count as an end.
 */
#include "bonuses/fast_fire.h"

#include <spdlog/spdlog.h>

#include "bonuses/bonus_stock.h"
#include "bonuses/bonus_timer.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "presentation/audio_control.h"
#include "presentation/hud.h"
#include "photo/photo_pool.h"
#include "shooting/pool_balls.h"

namespace cc {

namespace {
constexpr int kBonusTimerImage = 0;

// The ball counter keeps the number it shows while fast fire runs: make it the current one.
void standardFastFire() {
    // The label's own refresh stops while shots cost nothing, so the number has to be written here
    // as fast fire starts.
    if (Text* counter = CanvasControl::GetTextBallsCount.get().get())
        counter->setText(std::to_string(poolBalls::BallsCount.get()));
    poolBalls::BallsFrequencyFunc();
}

// The kind tables hold functions without arguments, so these two supply the pool kind that
// BallPool::normalRate needs.
void standardNormalRate() { BallPool::normalRate(poolBalls::kKind); }
void photoNormalRate() { BallPool::normalRate(PoolBallsPhotoLevel::kKind); }
}  // namespace

// The standard pool goes back to its rate and counting by itself.
const FastFireButtonKind FrequencyBallsButton::kKind{
    .timer = &TimerControl::timer, .fastFire = &standardFastFire, .fastFireAfterBlocking = false, .normalRate = nullptr};
// This table supplies normalRate because the end of fast fire has to be pushed to the photo pool
// from onFrame.
const FastFireButtonKind FrequencyBallsButton_PhotoLevel::kKind{.timer = &TimerControl_PhotoLevel::timer,
                                                                .fastFire = &PoolBallsPhotoLevel::FrequencyFunc,
                                                                .fastFireAfterBlocking = true,
                                                                .normalRate = &photoNormalRate};

const FastFirePickupKind StartSpecialBallFrequency::kKind{
    .timer = &TimerControl::timer, .findsPartsOnActivation = false, .hit = &standardFastFire, .goesAfterHit = true,
    .normalRate = &standardNormalRate, .hidesTimerAtEnd = true};
// For this kind onStart does nothing: the parts are looked up at each activation, before the
// dimming is scheduled.
const FastFirePickupKind StartSpecialBallFrequencyPhotoLevel::kKind{
    .timer = &TimerControl_PhotoLevel::timer, .findsPartsOnActivation = true, .hit = &PoolBallsPhotoLevel::FrequencyFunc,
    .goesAfterHit = false, .normalRate = &photoNormalRate, .hidesTimerAtEnd = false};

// ---------------------------------------------------------------- button

void FastFireButton::blockButton() {
    if (Button* b = button.get()) b->setInteractable(false);
}

void FastFireButton::onActivate() {
    button = gameObject().getComponent<Button>();
    // Showing the timer arms it at 15 s.
    ImagesControl::ActivateChildrenObj(kBonusTimerImage, true);
    // The button was looked up first because blockButton works through that handle. Exactly one of
    // the two flag tests passes, so the button is greyed once, before or after the pool changes.
    if (kind_.fastFireAfterBlocking) blockButton();
    kind_.fastFire();
    if (!kind_.fastFireAfterBlocking) blockButton();
}

void FrequencyBallsButton::onActivate() {
    // Stored ahead of the base steps, so the class-wide handle already names this instance when
    // the pool changes.
    FrequencyBallsButtonScript = this;
    FastFireButton::onActivate();
}

void FastFireButton::onFrame() {
    // While the count goes from 15 down to 1 nothing happens here. At 0 the end steps run once,
    // since the last of them disables the behaviour.
    if (*kind_.timer != 0) return;
    if (kind_.normalRate) kind_.normalRate();
    if (Button* b = button.get()) b->setInteractable(true);
    setEnabled(false);
}

void FastFireButton::onDeactivate() {
    // The stock is read under the object's own name, so renaming the object changes which count
    // applies. A stock of 0 leaves the button grey, while 3 makes it pressable.
    if (Button* b = button.get()) b->setInteractable(readStock(gameObject().name()) != 0);
}

// ---------------------------------------------------------------- pickup

void FastFirePickup::findParts() {
    sphereCollider = gameObject().getComponent<Collider>();
    meshRenderer = gameObject().getComponent<MeshRenderer>();
}

void FastFirePickup::onStart() {
    if (!kind_.findsPartsOnActivation) findParts();
}

void FastFirePickup::onActivate() {
    if (kind_.findsPartsOnActivation) findParts();
    // With the default of 10 the pickup can be hit for ten seconds after its activation.
    callLater(static_cast<float>(invoke), [this] { dim(); });
}

// A pickup nobody hit goes dim and stops being in the way.
void FastFirePickup::dim() {
    // The behaviour itself stays enabled, so a pickup that was hit earlier can still see the timer
    // reach 0 in onFrame.
    if (MeshRenderer* r = meshRenderer.get()) r->setEnabled(false);
    if (Collider* c = sphereCollider.get()) c->setEnabled(false);
    if (GameObject* visual = gameObject().child(0)) engine().destroy(visual);
}

void FastFirePickup::onContact(const Contact& contact) {
    // Contacts without an object or with another tag return before oneToch is cleared, so they do
    // not use the pickup up.
    if (!oneToch || !contact.object || !contact.object->compareTag("ball")) return;
    spdlog::info("Bonus: a ball hit the fast-fire pickup \"{}\"", gameObject().name());
    AudioControl::AudioAudioEventFunc();
    ImagesControl::ActivateChildrenObj(kBonusTimerImage, true);
    kind_.hit();
    // Cleared after the timer is shown: from here on onFrame watches the timer, and a 0 left by an
    // earlier bonus would look like the end.
    oneToch = false;
    if (GameObject* effect = gameObject().child(1)) effect->setActive(true);
    // The effect is a child and would vanish with the pickup, so the deactivation is put off by
    // one second by default.
    if (kind_.goesAfterHit) callLater(wait, [this] { gameObject().setActive(false); });
}

void FastFirePickup::onFrame() {
    // The timer keeps 0 after any earlier bonus ran out; an unhit pickup must not read that as
    // the end of its own fast fire, or no pickup would last past the first bonus of a run.
    if (oneToch || *kind_.timer != 0) return;
    // Deactivating the object comes last and keeps these end steps from running again in the next
    // frame.
    kind_.normalRate();
    if (kind_.hidesTimerAtEnd) ImagesControl::ActivateChildrenObj(kBonusTimerImage, false);
    gameObject().setActive(false);
}

}  // namespace cc

using namespace cc;
namespace {
template <class T>
void describePickup(TypeBuilder<T>& t) {
    // The template keyword is required because the type of t depends on T.
    t.template field<bool>("oneToch", &T::oneToch);
    t.template field<int>("invoke", &T::invoke);
}
}  // namespace
CC_REGISTER_COMPONENT(FrequencyBallsButton) { t.op("Enable", &FrequencyBallsButton::Enable); }
CC_REGISTER_COMPONENT(FrequencyBallsButton_PhotoLevel) { t.op("Enable", &FrequencyBallsButton_PhotoLevel::Enable); }
CC_REGISTER_COMPONENT(StartSpecialBallFrequency) { describePickup(t); }
CC_REGISTER_COMPONENT(StartSpecialBallFrequencyPhotoLevel) { describePickup(t); }
