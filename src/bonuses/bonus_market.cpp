/*
 * Runs the bonus market: coin label, window, rows that sell one bonus each, and the row of the
 * walking cannon. A purchase goes from the row to payFor, and on success the labels are redrawn at
 * once; routines on real time also reread the stored values, so changes made elsewhere show up.
 * The market canvas publishes its panel and ask window class-wide, and the rows open them from
 * there. While the window is active it stops game time and hides some in-game buttons.
 */
#include "bonuses/bonus_market.h"

#include <string>

#include <spdlog/spdlog.h>

#include "bonuses/bonus_stock.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"

namespace cc {

namespace {
constexpr const char* kWalkingCannonKey = "CannonWalkButton";
constexpr const char* kWalkingCannonBought = "BuyCannonWallking";

// The sign is checked before the cast, as -1 would turn into a huge unsigned index. A null parent
// gives null, so calls can be chained.
GameObject* childAt(GameObject* parent, int index) {
    return parent && index >= 0 ? parent->child(static_cast<size_t>(index)) : nullptr;
}

// Touches children 0 and 2; child 1 keeps whatever state it has.
void showInGameButtons(bool on) {
    GameObject* group = ButtonsControl::ButtonsIngame.get().get();
    for (int i : {0, 2})
        if (GameObject* b = childAt(group, i)) b->setActive(on);
}
}  // namespace

// ---------------------------------------------------------------- coin label

void CoinsPoints::onStart() {
    CointsText = gameObject().getComponent<Text>();
    // The class-wide copy lets UpdateTextCoins work without an instance, as the market rows call
    // it.
    DiamontsPointText = CointsText.get();
    tr = &gameObject();
    UpdateTextCoins();
    startRoutine(refreshRoutine());
}

void CoinsPoints::onActivate() {
    // On the first activation onStart has yet to run and starts the routine itself; without this
    // check two loops would run side by side.
    if (engineState().started) startRoutine(refreshRoutine());
}

void CoinsPoints::UpdateTextCoins() {
    if (Text* t = DiamontsPointText.get().get()) t->setText(std::to_string(readWallet()));
}

// Real-time, so the label keeps up while the market window holds the game.
Routine CoinsPoints::refreshRoutine() {
    // Two waits surround one update. With GetForSeconds at 0.5 the label is redrawn after 0.5 s,
    // then at 1.5 s, 2.5 s and so on.
    for (;;) {
        co_await WaitRealSeconds{GetForSeconds};
        if (Text* t = CointsText.get()) t->setText(std::to_string(readWallet()));
        co_await WaitRealSeconds{GetForSeconds};
    }
}

// ---------------------------------------------------------------- market canvas

void CanvasControlBonusMarket::onCreate() {
    // Published on creation, so that rows can find the windows by the time a button is pressed.
    tr = &gameObject();
    PanelBonusMarket = childAt(&gameObject(), PanelBonusMarketInt);
    AskWindowBonusMarket = childAt(&gameObject(), AskWindowBonusMarketInt);
}

// ---------------------------------------------------------------- market window

void PurchaseControl::onCreate() { tr = &gameObject(); }

// Tells by the parent's name whether the window sits in a level, so renaming that parent changes
// what opening the window does.
bool PurchaseControl::inLevel() const {
    const GameObject* parent = gameObject().parent();
    return parent && parent->name() == kInGameParent;
}

void PurchaseControl::onActivate() {
    // The bonus buttons' update flag is touched in levels alone; time, in-game buttons and the
    // pause flag change wherever the window opens.
    if (inLevel()) SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool = false;
    engine().setTimeScale(0.0f);
    showInGameButtons(false);
    CanvasControl::ApplicationPause = false;
}

// Always back to 1, whatever held the game before the window opened.
void PurchaseControl::onDeactivate() {
    engine().setTimeScale(1.0f);
    if (inLevel()) SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool = true;
    showInGameButtons(true);
    CanvasControl::ApplicationPause = true;
}

// ---------------------------------------------------------------- market row

void PurchaseBonusControl::onStart() {
    GameObject* label = gameObject().child(2);
    TextBonus = label ? label->getComponent<Text>() : nullptr;
    showStock();
    spdlog::debug("Market: \"ButtonFrequencyBalls\" stock {}", readStock("ButtonFrequencyBalls"));
}

// May run before onStart has found the label; showStock then does nothing, and the loop waits
// before its first redraw.
void PurchaseBonusControl::onActivate() { startRoutine(refreshRoutine()); }

Routine PurchaseBonusControl::refreshRoutine() {
    for (;;) {
        co_await WaitRealSeconds{Wait_1_sec};
        showStock();
    }
}

void PurchaseBonusControl::showStock() {
    // The object's name doubles as the stock key, so renaming a row makes it show and sell another
    // stock.
    if (Text* t = TextBonus.get()) t->setText(std::to_string(stockOrFresh(gameObject().name())));
}

void PurchaseBonusControl::PurchaseBonus() {
    const std::string& key = gameObject().name();
    // Passes the new total, not an increment: with 3 in stock the entry is 4.
    const Purchase p = payFor(CointsPriceThisBonus.value, {{key, stockOrFresh(key) + 1}});
    if (!p.paid) {
        // A refused payment leaves the labels alone and opens the ask window, if the canvas has
        // one.
        if (GameObject* ask = CanvasControlBonusMarket::AskWindowBonusMarket.get().get()) ask->setActive(true);
        return;
    }
    SetNewCointsPref = p.walletAfter;
    // Redrawn now, since the refresh routines could lag behind the purchase.
    CoinsPoints::UpdateTextCoins();
    showStock();
    AnimatorCanvasControl::AnimCoinsIfPurchaseBonuses();
    spdlog::info("Market: bought one \"{}\" for {} coins", key, CointsPriceThisBonus.value);
}

void PurchaseBonusControl::PurchaseBonus_PhotoLevel() {
    // A short wallet opens the panel first, but the purchase is still attempted, and payFor has
    // the final word on whether it goes through.
    if (readWallet() < CointsPriceThisBonus.value)
        if (GameObject* panel = CanvasControlBonusMarket::PanelBonusMarket.get().get()) panel->setActive(true);
    PurchaseBonus();
}

// ---------------------------------------------------------------- walking cannon row

void ButtonControl::onStart() {
    ButtonPurchaseBonus = childAt(&gameObject(), ButtonPurchaseBonusInt);
    // The component sits on other rows too, so the bought state applies to the row with this name,
    // and then only if the purchase key exists; its value is not read.
    if (gameObject().name() != kWalkingCannonKey || !prefs().hasKey(kWalkingCannonBought)) return;
    GameObject* buy = ButtonPurchaseBonus.get();
    if (!buy) return;
    if (GameObject* c = buy->child(0)) c->setActive(false);
    if (GameObject* c = buy->child(2)) c->setActive(true);
    // Both the buy button and the row itself stop responding, so the cannon cannot be bought again
    // from here.
    if (Button* b = buy->getComponent<Button>()) b->setInteractable(false);
    if (Button* b = gameObject().getComponent<Button>()) b->setInteractable(false);
    if (GameObject* c = gameObject().child(2)) c->setActive(false);
}

}  // namespace cc

using namespace cc;
CC_REGISTER_COMPONENT(CoinsPoints) {}
CC_REGISTER_COMPONENT(CanvasControlBonusMarket) {
    // The fields are child positions, resolved once in onCreate, so reordering the canvas's
    // children calls for new values.
    t.field("PanelBonusMarketInt", &CanvasControlBonusMarket::PanelBonusMarketInt);
    t.field("AskWindowBonusMarketInt", &CanvasControlBonusMarket::AskWindowBonusMarketInt);
}
CC_REGISTER_COMPONENT(PurchaseControl) {}
CC_REGISTER_COMPONENT(PurchaseBonusControl) {
    t.field("CointsPriceThisBonus", &PurchaseBonusControl::CointsPriceThisBonus);
    // Neither operation takes an argument: the row's name and price field decide what is sold and
    // for how much.
    t.op("PurchaseBonus", &PurchaseBonusControl::PurchaseBonus);
    t.op("PurchaseBonus_PhotoLevel", &PurchaseBonusControl::PurchaseBonus_PhotoLevel);
}
CC_REGISTER_COMPONENT(ButtonControl) {
    t.field("ButtonPurchaseBonusInt", &ButtonControl::ButtonPurchaseBonusInt);
}
