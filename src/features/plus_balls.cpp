/*
 * Pays extra balls for ball contacts and remembers across loads which targets have paid. A contact
 * passes the tag test, then paysFor, which lets a ball pay once a physics step, then payOut, which
 * raises the pool's ball count, the counters and the saved total before it updates the texts. The
 * key payOut saves is the one onStart looks for on a later load.
 */
#include "features/plus_balls.h"

#include "photo/photo_pool.h"
#include "shooting/pool_balls.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/effects/text_mesh.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"

namespace cc {

// Balls a hit, pool, total, total is the reserve, pickup and bird key suffixes, payout counts.
const BonusBallsKind plusBalls::kKind{kBallsPerHit,     &poolBalls::kKind, kReserveKey,         true,
                                      kPickupKeySuffix, kBirdKeySuffix,     &plusBalls::Payouts, &plusBalls::PaidBalls};

const BonusBallsKind PlusBallsPhotoLevel::kKind{
    3,        &PoolBallsPhotoLevel::kKind,       "PrefsBallsCountPlusInt_PhotoLevel", false,
    "_Photo", "_BirdPrefsKey_Photo", &PlusBallsPhotoLevel::Payouts,       &PlusBallsPhotoLevel::PaidBalls};

// Needs nameScene, which onStart fills in. With the standard table, a pickup in a scene named
// "Level3" gets "Level3_" and a bird "Level3_BirdPrefsKey", so targets with the same tag in one
// scene share a key.
std::string BonusBallsTarget::takenKey() const {
    return nameScene + (gameObject().tag() == kBirdTag ? kind_.birdKeySuffix : kind_.pickupKeySuffix);
}

void BonusBallsTarget::onStart() {
    nameScene = engine().sceneName();
    const std::string& tag = gameObject().tag();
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
bool BonusBallsTarget::paysFor(GameObject& ball) {
    // Two balls touching a pickup in step 40 both pay, 10 balls at 5 a hit; a contact in step 41
    // is refused, as takenStep_ is 40. A bird never sets taken_, so the same ball can pay again in
    // step 41.
    const uint64_t step = time().physicsStepCount;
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

void BonusBallsTarget::onContact(const Contact& contact) {
    GameObject* other = contact.object;
    if (!other || (other->tag() != "ball" && other->tag() != "DestructAllBoxesBalls")) return;
    if (!paysFor(*other)) return;
    payOut();
}

void BonusBallsTarget::payOut() {
    const int balls = kind_.ballsPerHit;
    countPlus += balls;
    *kind_.pool->BallsCount += balls;
    ++*kind_.payouts;
    *kind_.paidBalls += balls;
    prefs().setInt(kind_.totalKey, prefs().getInt(kind_.totalKey) + balls);
    AnimatorCanvasControl::Balls_Plus_Anim();
    const std::string total = "+" + std::to_string(countPlus) + " balls";
    if (Text* t = GetTextContBonusBalls.get()) t->setText(total);
    // After two hits of 5 the target's own text reads "+10 balls", while this one shows the whole
    // saved total.
    if (kind_.totalIsReserve)
        if (Text* t = CanvasControl::GetTextPrefsBallsCountPlus.get().get())
            t->setText("+" + std::to_string(prefs().getInt(kind_.totalKey)));
    const std::string& tag = gameObject().tag();
    if (tag == kPickupTag) {
        // The key's presence is the mark: onStart asks only hasKey, so the stored 0 does not
        // matter.
        prefs().setInt(takenKey(), 0);
        // A second ball paid in the same step finds taken_ set, so the destruction is requested
        // once.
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
using cc::PlusBallsPhotoLevel;
CC_REGISTER_COMPONENT(plusBalls) {
    t.field("GetTextContBonusBalls", static_cast<cc::Handle<cc::Text> plusBalls::*>(&plusBalls::GetTextContBonusBalls));
}
CC_REGISTER_COMPONENT(PlusBallsPhotoLevel) {
    t.field("GetTextContBonusBalls",
            static_cast<cc::Handle<cc::Text> PlusBallsPhotoLevel::*>(&PlusBallsPhotoLevel::GetTextContBonusBalls));
}
