/*
 * Picks a widget's tint from its state and times its press bounce. pressBegan and pressEnded share
 * a count, so overlapping presses act as one, and a timestamp that pressScale measures from.
 */
#include "platform/ui/selectable.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/press_bounce.h"

namespace cc {

Graphic* Selectable::graphic() const {
    GameObject* target = targetGraphic.get();
    return (target ? target : &gameObject())->getComponent<Graphic>();
}

void Selectable::updateTint() {
    Graphic* g = graphic();
    if (!g) return;
    if (!isInteractable())
        g->tint = disabledColor;
    else if (isPressed())
        g->tint = pressedColor;
    else
        g->tint = normalColor;
}

void Selectable::pressBegan() {
    if (pressCount_++ == 0) pressChangedAt_ = engine().time().realTime;
}

void Selectable::pressEnded() {
    // Ignores an end with no press to match, as after hiding has zeroed the count.
    if (pressCount_ <= 0) return;
    if (--pressCount_ > 0) return;
    const double now = engine().time().realTime;
    // Read before the timestamp is overwritten, so a short press springs back from the depth it
    // reached.
    releaseDepth_ = PressBounce::depth(now - pressChangedAt_);
    pressChangedAt_ = now;
}

float Selectable::pressScale(double now) const {
    if (!bounces_) return 1.0f;
    if (isPressed()) return PressBounce::held(now - pressChangedAt_);
    return PressBounce::released(releaseDepth_, now - pressChangedAt_);
}

}  // namespace cc
