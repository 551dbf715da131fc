/*
 * Offers a walking cannon when a level starts and puts it into the level once it is chosen.
 * Choosing_A_CannonControl decides at creation whether the window shows; buying or selecting ends
 * in chooseWalkingCannon, which has the spawner instantiate the template and then closes the
 * window. The spawner finishes in its own onFrame, where the new cannon gets the camera point.
 * Window and spawner are found through class-wide handles filled in their creation hooks, so
 * lookups through those belong in onStart or later.
 */
#include "features/walking_cannon_spawn.h"

#include <spdlog/spdlog.h>

#include "bonuses/bonus_stock.h"
#include "features/walking_cannon_control.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/ball_pool.h"

namespace cc {

namespace {
// The walking cannon's barrel child the camera rides on.
constexpr size_t kCameraParentChild = 5;
}  // namespace

void InstantiateCannonWallk::onCreate() { tr = &gameObject(); }

void InstantiateCannonWallk::InstantiateCannonWallkFunk() {
    if (CannonObjectPrefab.empty()) {
        spdlog::info("WalkingCannon: no walking cannon template is set, nothing to place");
        return;
    }
    // Two would fight over the firing point, the camera and the controls.
    if (WalkingCannonControl::tr.get() || obj.get()) {
        spdlog::info("WalkingCannon: the walking cannon is already in the level");
        return;
    }
    // In front of the level kind's pool; a scene without one has it where the spawner stands.
    GameObject* pool = walkingCannonKind().pool->tr->get().get();
    GameObject* front = pool ? pool->child(1) : nullptr;
    // The offset runs along world -Z whatever way the pool is turned: with its child 1 at z = 20
    // the cannon is placed at z = 15.
    const glm::vec3 at = front ? front->transform().position() + glm::vec3(0, 0, -1) * kAhead : transform().position();
    obj = engine().instantiate(CannonObjectPrefab, at, glm::quat(1, 0, 0, 0));
    if (!obj) spdlog::warn("WalkingCannon: template \"{}\" could not be placed", CannonObjectPrefab);
}

void InstantiateCannonWallk::onFrame() {
    // obj stays empty until a template has been placed, and OneEvent lets the hand-over run a
    // single time, so a missing barrel or camera point is not tried again later.
    if (obj && OneEvent) takeOver();
}

void InstantiateCannonWallk::takeOver() {
    GameObject* cannon = WalkingCannonControl::Cannon.get().get();
    GameObject* mount = cannon ? cannon->child(kCameraParentChild) : nullptr;
    if (GameObject* point = CannonBallControl::CameraCannon.get().get(); point && mount) point->setParent(mount);
    const WalkingCannonKind& kind = walkingCannonKind();
    // The placing read the position of the pool's child 1, so the pool moves only now; moved
    // earlier, it would have carried that child along and the cannon would stand elsewhere.
    if (GameObject* pool = kind.pool->tr->get().get()) pool->transform().setPosition(glm::vec3(0.0f));
    if (GameObject* button = kind.bonusButton->get().get()) button->setActive(false);
    OneEvent = false;
}

namespace {
InstantiateCannonWallk* spawner() {
    GameObject* o = InstantiateCannonWallk::tr.get().get();
    return o ? o->getComponent<InstantiateCannonWallk>() : nullptr;
}
}  // namespace

// In the creation hook, so that the pool's start already sees whether the
// window shows. A window offering a walking cannon the level cannot place
// would only hold the game, so it needs a spawner with a template.
void Choosing_A_CannonControl::onCreate() {
    tr = &gameObject();
    GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    // Searched from the root instead of through InstantiateCannonWallk::tr, which is empty until
    // the spawner's own onCreate has run.
    InstantiateCannonWallk* s = root->getComponentInChildren<InstantiateCannonWallk>(true);
    const bool offer = ScipChoosing_A_CannonWindow && s && !s->CannonObjectPrefab.empty();
    if (GameObject* window = gameObject().child(0)) window->setActive(offer);
}

void Choosing_A_CannonControl::IfSimpleCannon() { ChooseCannonWalking::CannonWallkingChooseBool = false; }

void ChoosingCannonWindow::onActivate() {
    callLater(holdAfter, [this] {
        // A window closed after 0.2 s has already set the scale to 1; without this check a call
        // arriving at 0.5 s would stop the game with no window left to resume it.
        if (isActiveAndEnabled()) engine().setTimeScale(0.0f);
    });
}

void ChoosingCannonWindow::onDeactivate() {
    engine().setTimeScale(1.0f);
    // Keeps a Choosing_A_CannonControl created afterwards from opening its window, unless the flag
    // is set again.
    Choosing_A_CannonControl::ScipChoosing_A_CannonWindow = false;
}

void ChooseCannonWalking::onStart() { GetInstantiateCannonWallk = spawner(); }

void ChooseCannonWalking::PurchaseCannonWalkingBuyCoins() {
    const Purchase p = payFor(CointsPriceThisBonus.value, {{kBoughtKey, 1}});
    if (!p.paid) {
        // The not-enough-coins window of the choose-a-cannon window.
        GameObject* parent = gameObject().parent();
        GameObject* window = parent ? parent->parent() : nullptr;
        if (GameObject* ask = window ? window->child(1) : nullptr) ask->setActive(true);
        return;
    }
    SetNewCointsPref = p.walletAfter;
    spdlog::info("Market: bought the walking cannon for {} coins", CointsPriceThisBonus.value);
    chooseWalkingCannon();
}

void ChooseCannonWalking::SelectCannonWallking() { chooseWalkingCannon(); }

void ChooseCannonWalking::chooseWalkingCannon() {
    // Placing comes before closing, since closing the window runs its onDeactivate and time goes
    // on. The choice is recorded even if there is no spawner or nothing was placed.
    if (InstantiateCannonWallk* s = GetInstantiateCannonWallk.get()) s->InstantiateCannonWallkFunk();
    CannonWallkingChooseBool = true;
    GameObject* holder = Choosing_A_CannonControl::tr.get().get();
    if (GameObject* window = holder ? holder->child(0) : nullptr) window->setActive(false);
}

void ButtonChooseCannonWallkingControl::onStart() {
    tr = &gameObject();
    ButtonIfPurchase = gameObject().child(1);
    // The key's presence counts, whatever value is stored under it.
    if (prefs().hasKey(ChooseCannonWalking::kBoughtKey))
        if (GameObject* select = ButtonIfPurchase.get().get()) select->setActive(true);
}

CC_REGISTER_COMPONENT(InstantiateCannonWallk) {
    t.field("CannonObjectPrefab", &InstantiateCannonWallk::CannonObjectPrefab);
    t.op("InstantiateCannonWallkFunk", &InstantiateCannonWallk::InstantiateCannonWallkFunk);
}
CC_REGISTER_COMPONENT(Choosing_A_CannonControl) { t.op("IfSimpleCannon", &Choosing_A_CannonControl::IfSimpleCannon); }
CC_REGISTER_COMPONENT(ChoosingCannonWindow) {}
CC_REGISTER_COMPONENT(ChooseCannonWalking) {
    t.field("CointsPriceThisBonus", &ChooseCannonWalking::CointsPriceThisBonus);
    t.op("PurchaseCannonWalkingBuyCoins", &ChooseCannonWalking::PurchaseCannonWalkingBuyCoins);
    t.op("SelectCannonWallking", &ChooseCannonWalking::SelectCannonWallking);
}
CC_REGISTER_COMPONENT(ButtonChooseCannonWallkingControl) {}

}  // namespace cc
