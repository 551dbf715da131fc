#pragma once
// The choose-a-cannon window and the walking-cannon spawner a standard
// level's pool looks for at start.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "bonuses/wallet.h"

namespace cc {

// Places the walking cannon 5 units in front of the ball pool's child 1 and,
// on the next frame, hands it the standing cannon's camera point.
class InstantiateCannonWallk : public Behaviour {
public:
    static constexpr float kAhead = 5.0f;

    std::string CannonObjectPrefab;
    Handle<GameObject> obj;
    bool OneEvent = true;
    static inline ClassWide<Handle<GameObject>> tr;
    void onCreate() override;
    void onFrame() override;
    // A second call while a walking cannon is in the level places nothing.
    void InstantiateCannonWallkFunk();

private:
    void takeOver();
};

// Parent of the choose-a-cannon window (child 0). The window opens at a level
// start while ScipChoosing_A_CannonWindow is set and there is a walking cannon
// to choose (the spawner has its template).
class Choosing_A_CannonControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<bool> ScipChoosing_A_CannonWindow{true};
    void onCreate() override;
    // The simple-cannon choice: the next level starts with the standard cannon.
    void IfSimpleCannon();
};

// On the window itself: it holds the game while open.
class ChoosingCannonWindow : public Behaviour {
public:
    float holdAfter = 0.5f;
    void onActivate() override;
    void onDeactivate() override;
};

// On the buy and the select buttons of the choose-a-cannon window.
class ChooseCannonWalking : public Behaviour {
public:
    int SetNewCointsPref = 0;
    CoinPrice CointsPriceThisBonus;
    Handle<InstantiateCannonWallk> GetInstantiateCannonWallk;
    static inline ClassWide<bool> CannonWallkingChooseBool{false};
    static constexpr const char* kBoughtKey = "BuyCannonWallking";

    void onStart() override;
    void PurchaseCannonWalkingBuyCoins();
    void SelectCannonWallking();

private:
    void chooseWalkingCannon();
};

// The walking-cannon entry of the window; child 1 is the select button, shown once bought.
class ButtonChooseCannonWallkingControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> tr, ButtonIfPurchase;
    void onStart() override;
};

}  // namespace cc
