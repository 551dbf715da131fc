/*
 * Replaces the ball stream with a beam until the bonus timer runs out. Activation stops the stream
 * and its sound, starts the hum, arms the timer and shows the beam; onFrame polls the timer and
 * has endLaser undo it all. The beam carries a separate behaviour that destroys boxes by layer and
 * cuts ropes by tag.
 */
#include "bonuses/laser.h"

#include <spdlog/spdlog.h>

#include "bonuses/bonus_timer.h"
#include "features/protection_box.h"
#include "photo/photo_update_control.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/project_settings.h"
#include "platform/core/registry.h"
#include "platform/core/scene_library.h"
#include "platform/physics/collider.h"
#include "presentation/audio_control.h"
#include "presentation/hud.h"
#include "shooting/boxes_count.h"
#include "shooting/level_kind.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/pool_balls.h"

namespace cc {

namespace {
constexpr int kBonusTimerImage = 0;

// An empty handle is skipped, so a scene without a laser cannon still gets the rest of the bonus.
void setActiveIfThere(const Handle<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void setPoolEnabled(bool on) {
    if (poolBalls* pool = poolBalls::GetPoolBalls.get().get()) pool->setEnabled(on);
}
}  // namespace

// The standard kind disables the pool behaviour, while the photo kind goes through its update
// control; both take false to stop and true to resume.
const LaserKind LaserButton::kKind{.timer = &TimerControl::timer, .ballStream = &setPoolEnabled};
const LaserKind LaserButton_PhotoLevel::kKind{
    .timer = &TimerControl_PhotoLevel::timer, .ballStream = &SetActiveUpdateControl_PhotoLevel::ActivateUpdateControlFunc};

// ---------------------------------------------------------------- button

void LaserButton::onStart() { LaserButtonScript = this; }

void Laser::onActivate() {
    kind_.ballStream(false);
    // The whole sound object is switched off, so endLaser has to switch it on again and not merely
    // play it.
    if (AudioSource* stream = AudioControl::AudioWaveBalls.get().get()) stream->gameObject().setActive(false);
    if (AudioSource* hum = AudioControl::AudioLaser.get().get()) hum->play();
    // Showing the timer arms it at 15 s.
    ImagesControl::ActivateChildrenObj(kBonusTimerImage, true);
    setActiveIfThere(CannonBallControl::LaserCannon, true);
    spdlog::info("Bonus: the laser is on");
}

void Laser::onFrame() {
    // This relies on onActivate having armed the timer: with a 0 left from an earlier bonus the
    // laser would end on its first frame.
    if (*kind_.timer == 0) endLaser();
}

void Laser::endLaser() {
    setActiveIfThere(CannonBallControl::LaserCannon, false);
    // The hum loops: left playing it would outlast the beam.
    if (AudioSource* hum = AudioControl::AudioLaser.get().get()) hum->stop();
    if (AudioSource* stream = AudioControl::AudioWaveBalls.get().get()) stream->gameObject().setActive(true);
    kind_.ballStream(true);
    // Disabling comes last and stops the polling, and it lets the next press enable the behaviour
    // again.
    setEnabled(false);
    spdlog::info("Bonus: the laser is off");
}

// ---------------------------------------------------------------- beam

void LaserDamage::onStart() {
    // The layer is chosen by the running level kind, so a value set in NameBoxLayer beforehand is
    // overwritten.
    NameBoxLayer = photoLevelRunning() ? "PhotoBoxes" : "redANDgreenANDyellowBoxes";
    boxLayer_ = engine().scenes().project().layerIndex(NameBoxLayer);
    if (boxLayer_ < 0) spdlog::warn("Bonus: the laser's box layer \"{}\" is not in the project", NameBoxLayer);
}

void LaserDamage::onTriggerEnter(Collider& other) {
    GameObject& touched = other.gameObject();
    // With an unknown layer boxLayer_ stays negative and no box is destroyed, though ropes are
    // still cut. The tag test below is independent: a rope box on another layer loses its rope but
    // is not destroyed here.
    if (boxLayer_ >= 0 && touched.layer() == boxLayer_) engine().destroy(&touched);
    if (touched.tag() != RopeProtectionBox::kTag) return;
    // The beam cuts the rope of the box it touches; the last rope box to start
    // stands in for a rope box without the behaviour.
    if (RopeProtectionBox* box = touched.getComponent<RopeProtectionBox>())
        box->cutRope();
    else if (GameObject* rope = RopeProtectionBox::DelChild.get().get())
        engine().destroy(rope);
}

}  // namespace cc

using namespace cc;
CC_REGISTER_COMPONENT(LaserButton) { t.op("Enable", &LaserButton::Enable); }
CC_REGISTER_COMPONENT(LaserButton_PhotoLevel) { t.op("Enable", &LaserButton_PhotoLevel::Enable); }
// No fields are registered, as onStart works out both the layer name and its index.
CC_REGISTER_COMPONENT(LaserDamage) {}
