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
#include "shooting/pool_balls.h"

namespace cc {

namespace {
constexpr int kBonusTimerImage = 0;

// The ball counter keeps the number it shows while fast fire runs: make it the current one.
void startFastFire() {
    if (Text* counter = CanvasControl::GetTextBallsCount.get().get())
        counter->setText(std::to_string(poolBalls::BallsCount.get()));
    ImagesControl::ActivateChildrenObj(kBonusTimerImage, true);
    poolBalls::BallsFrequencyFunc();
}
}  // namespace

// ---------------------------------------------------------------- button

void FrequencyBallsButton::onActivate() {
    button = gameObject().getComponent<Button>();
    FrequencyBallsButtonScript = this;
    // Showing the timer arms it at 15 s.
    startFastFire();
    if (Button* b = button.get()) b->setInteractable(false);
}

void FrequencyBallsButton::onFrame() {
    if (TimerControl::timer != 0) return;
    // The pool itself goes back to its normal rate and counting.
    if (Button* b = button.get()) b->setInteractable(true);
    if (FrequencyBallsButton* last = FrequencyBallsButtonScript.get().get()) last->setEnabled(false);
}

void FrequencyBallsButton::onDeactivate() {
    if (Button* b = button.get()) b->setInteractable(readStock(gameObject().name()) != 0);
}

// ---------------------------------------------------------------- pickup

void StartSpecialBallFrequency::onStart() {
    sphereCollider = gameObject().getComponent<Collider>();
    meshRenderer = gameObject().getComponent<MeshRenderer>();
}

void StartSpecialBallFrequency::onActivate() { callLater(static_cast<float>(invoke), [this] { dim(); }); }

// A pickup nobody hit goes dim and stops being in the way.
void StartSpecialBallFrequency::dim() {
    if (MeshRenderer* r = meshRenderer.get()) r->setEnabled(false);
    if (Collider* c = sphereCollider.get()) c->setEnabled(false);
    if (GameObject* visual = gameObject().child(0)) engine().destroy(visual);
}

void StartSpecialBallFrequency::onContact(const Contact& contact) {
    if (!oneToch || !contact.object || !contact.object->compareTag("ball")) return;
    spdlog::info("Bonus: a ball hit the fast-fire pickup \"{}\"", gameObject().name());
    AudioControl::AudioAudioEventFunc();
    startFastFire();
    oneToch = false;
    if (GameObject* effect = gameObject().child(1)) effect->setActive(true);
    callLater(wait, [this] { gameObject().setActive(false); });
}

void StartSpecialBallFrequency::onFrame() {
    // The timer keeps 0 after any earlier bonus ran out; an unhit pickup must not read that as
    // the end of its own fast fire, or no pickup would last past the first bonus of a run.
    if (oneToch || TimerControl::timer != 0) return;
    poolBalls::BallsFrequency = poolBalls::kNormalFrequency;
    poolBalls::BallsCountBool = true;
    ImagesControl::ActivateChildrenObj(kBonusTimerImage, false);
    gameObject().setActive(false);
}

}  // namespace cc

using namespace cc;
CC_REGISTER_COMPONENT(FrequencyBallsButton) { t.op("Enable", &FrequencyBallsButton::Enable); }
CC_REGISTER_COMPONENT(StartSpecialBallFrequency) {
    t.field("oneToch", &StartSpecialBallFrequency::oneToch);
    t.field("invoke", &StartSpecialBallFrequency::invoke);
}
