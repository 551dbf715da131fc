/*
 * Turns ball contacts into extra balls. A contact first passes a filter that lets each ball pay
 * once per physics step. The payout then raises the target's own total, the level's ball count and
 * the stored reserve by the same amount and refreshes the texts. It also writes a key built from
 * scene name and tag, which the start hook looks up on the next load.
 */
#include "features/plus_balls.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/effects/text_mesh.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "shooting/pool_balls.h"

namespace cc {

// Needs nameScene, so onStart fills that in before its first call here. Any tag but the bird's
// gets the pickup suffix.
std::string plusBalls::takenKey() const {
    return nameScene + (gameObject().tag() == kBirdTag ? kBirdKeySuffix : kPickupKeySuffix);
}

void plusBalls::onStart() {
    nameScene = engine().sceneName();
    const std::string& tag = gameObject().tag();
    // Only the key's presence counts; the value stored with it is 0.
    if ((tag == kPickupTag || tag == kBirdTag) && prefs().hasKey(takenKey())) {
        engine().destroy(&gameObject());
        return;
    }
    if (tag == kBirdTag) {
        GameObject* holder = gameObject().child(kTextChild);
        tr = Handle<GameObject>(holder);
        GetTextMesh = Handle<TextMesh>(holder ? holder->getComponent<TextMesh>() : nullptr);
        if (!GetTextMesh) spdlog::warn("Pickups: bonus target \"{}\" has no 3D text on child {}", gameObject().name(), kTextChild);
    }
}

// Each ball once a step; a "ball+" pickup only in the step that took it.
bool plusBalls::paysFor(GameObject& ball) {
    const uint64_t step = time().physicsStepCount;
    // Two balls touching a pickup in the step that takes it earn 10 between them; a third one step
    // later earns nothing.
    if (taken_ && step != takenStep_) return false;
    if (step != paidStep_) {
        paidStep_ = step;
        paidThisStep_.clear();
    }
    for (const auto& h : paidThisStep_)
        if (h.get() == &ball) return false;
    paidThisStep_.emplace_back(&ball);
    return true;
}

void plusBalls::onContact(const Contact& contact) {
    GameObject* other = contact.object;
    if (!other || (other->tag() != "ball" && other->tag() != "DestructAllBoxesBalls")) return;
    if (!paysFor(*other)) return;
    payOut();
}

void plusBalls::payOut() {
    countPlus += kBallsPerHit;
    poolBalls::BallsCount += kBallsPerHit;
    ++Payouts;
    PaidBalls += kBallsPerHit;
    prefs().setInt(kReserveKey, prefs().getInt(kReserveKey) + kBallsPerHit);
    AnimatorCanvasControl::Balls_Plus_Anim();
    const std::string total = "+" + std::to_string(countPlus) + " balls";
    if (Text* t = GetTextContBonusBalls.get()) t->setText(total);
    if (Text* t = CanvasControl::GetTextPrefsBallsCountPlus.get().get())
        t->setText("+" + std::to_string(prefs().getInt(kReserveKey)));
    const std::string& tag = gameObject().tag();
    if (tag == kPickupTag) {
        prefs().setInt(takenKey(), 0);
        // A second ball of the same step pays too, but must not destroy the object again.
        if (!taken_) {
            taken_ = true;
            takenStep_ = time().physicsStepCount;
            engine().destroy(&gameObject());
        }
    } else if (tag == kBirdTag) {
        if (TextMesh* text = GetTextMesh.get()) text->setText(total);
        prefs().setInt(takenKey(), 0);
    }
}

}  // namespace cc

using cc::plusBalls;
CC_REGISTER_COMPONENT(plusBalls) {
    t.field("GetTextContBonusBalls", &plusBalls::GetTextContBonusBalls);
}
