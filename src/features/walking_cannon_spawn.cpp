#include "features/walking_cannon_spawn.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace cc {

void InstantiateCannonWallk::onCreate() { tr = &gameObject(); }

void InstantiateCannonWallk::InstantiateCannonWallkFunk() {
    if (cannonTemplate.empty()) {
        spdlog::info("WalkingCannon: no walking cannon template is set, nothing to place");
        return;
    }
    const Transform& at = transform();
    if (!engine().instantiate(cannonTemplate, at.position(), at.rotation()))
        spdlog::warn("WalkingCannon: template \"{}\" could not be placed", cannonTemplate);
}

namespace {
InstantiateCannonWallk* spawner() {
    GameObject* o = InstantiateCannonWallk::tr.get().get();
    return o ? o->getComponent<InstantiateCannonWallk>() : nullptr;
}
InstantiateCannonWallk* spawnerUnder(GameObject& o) {
    if (auto* s = o.getComponent<InstantiateCannonWallk>()) return s;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (auto* s = spawnerUnder(*o.child(i))) return s;
    return nullptr;
}
}  // namespace

// In the creation hook, so that the pool's start already sees whether the
// window shows. A window offering a walking cannon the level cannot place
// would only hold the game, so it needs a spawner with a template.
void Choosing_A_CannonControl::onCreate() {
    tr = &gameObject();
    GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    InstantiateCannonWallk* s = spawnerUnder(*root);
    const bool offer = ScipChoosing_A_CannonWindow && s && !s->cannonTemplate.empty();
    if (GameObject* window = gameObject().child(0)) window->setActive(offer);
}

void Choosing_A_CannonControl::IfSimpleCannon() { ChooseCannonWalking::CannonWallkingChooseBool = false; }

void ChoosingCannonWindow::onActivate() {
    callLater(holdAfter, [this] {
        if (isActiveAndEnabled()) engine().setTimeScale(0.0f);
    });
}

void ChoosingCannonWindow::onDeactivate() {
    engine().setTimeScale(1.0f);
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
    if (InstantiateCannonWallk* s = GetInstantiateCannonWallk.get()) s->InstantiateCannonWallkFunk();
    CannonWallkingChooseBool = true;
    GameObject* holder = Choosing_A_CannonControl::tr.get().get();
    if (GameObject* window = holder ? holder->child(0) : nullptr) window->setActive(false);
}

void ButtonChooseCannonWallkingControl::onStart() {
    tr = &gameObject();
    ButtonIfPurchase = gameObject().child(1);
    if (prefs().hasKey(ChooseCannonWalking::kBoughtKey))
        if (GameObject* select = ButtonIfPurchase.get().get()) select->setActive(true);
}

CC_REGISTER_COMPONENT(InstantiateCannonWallk) {
    t.field("cannonTemplate", &InstantiateCannonWallk::cannonTemplate);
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
