#pragma once
// The coin label and the bonus market: its canvas, the window that holds the
// game while open, and one row per bonus kind it sells.
#include "bonuses/wallet.h"
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Text;

// On the coin label, whose object is named after the wallet key.
class CoinsPoints : public Behaviour {
public:
    Handle<Text> CointsText;
    float GetForSeconds = 1.0f;
    static inline ClassWide<Handle<Text>> DiamontsPointText;
    static inline ClassWide<Handle<GameObject>> tr;
    // Coins spent on purchases over the run of the game, for the level reports.
    static inline ClassWide<int> CoinsSpent{0};

    void onStart() override;
    void onActivate() override;
    static void UpdateTextCoins();

private:
    Routine refreshRoutine();
};

// On the market canvas: child 5 the market panel, child 6 the not-enough-coins window.
class CanvasControlBonusMarket : public Behaviour {
public:
    int PanelBonusMarketInt = 5;
    int AskWindowBonusMarketInt = 6;
    static inline ClassWide<Handle<GameObject>> tr, PanelBonusMarket, AskWindowBonusMarket;
    void onCreate() override;
};

// On the market window; in a level its parent is "PurchaseBonusParentInGame".
class PurchaseControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> tr;
    static constexpr const char* kInGameParent = "PurchaseBonusParentInGame";
    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

private:
    bool inLevel() const;
};

// One market row, named after the stock key it sells. Child 2 is its stock label.
class PurchaseBonusControl : public Behaviour {
public:
    int SetNewCointsPref = 0;
    CoinPrice CointsPriceThisBonus;
    Handle<Text> TextBonus;
    float Wait_1_sec = 1.0f;

    void onStart() override;
    void onActivate() override;
    void PurchaseBonus();
    void PurchaseBonus_PhotoLevel();

private:
    Routine refreshRoutine();
    void showStock();
};

// The bought state of the walking cannon's row: child `ButtonPurchaseBonusInt` is its buy button.
class ButtonControl : public Behaviour {
public:
    Handle<GameObject> ButtonPurchaseBonus;
    int ButtonPurchaseBonusInt = 4;
    void onStart() override;
};

}  // namespace cc
