#pragma once
// Bonus stock: one persisted int per bonus kind, under the exact name of the
// kind's button object, and the bonus panel that shows those buttons while
// the game runs.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "platform/services/ads_service.h"

namespace cc {

class Button;
class ShotBonus;
class Text;

// The stock under `key`; a negative number or a value of another type reads
// as 0 (logged when `report` is set), and the next write replaces it.
int readStock(const std::string& key, bool report = false);
// The stock a level will start with: the stored one, or the fresh stock of a kind never stocked
// yet. What menus show and what their purchases and presents add to.
int stockOrFresh(const std::string& key);
void writeStock(const std::string& key, int value);

// What differs between the standard and the photo stock button.
struct BonusStockKind {
    ClassWide<int>* AdvertisingShowInt;
    ClassWide<bool>* UpdateText;
    ClassWide<bool>* timerActive;       // the bonus timer's running flag: cleared at creation, read by the refresh
    float loadingLeadSeconds;           // waited before WaitForTimeLoadAds while the video is not ready
    bool noConnectionWithoutContent;    // no showable content: the no-connection message, else nothing
    bool armsPause;                     // the system pause is off for the video and back after the reward
    bool datesRewards;                  // the reward record's dates are kept
    bool ownedCannonRemovesItself;      // the owned walking cannon drops this behaviour, else the ButtonBonusCount
};

// The stock behaviour on each bonus button, written once for both level kinds.
// Children: 1 the count label (its child 0 the owned mark), 2 the advert
// offer, 3 the no-connection message, 4 the reward message.
class BonusStockButton : public Behaviour {
public:
    std::string gameId = "chroma-cannon-desktop";  // the scene's "gameId2" (photo: "gameId")
    int ButtonCountInt = 0;
    Handle<Text> TextButtonCount;
    Handle<Button> GetButton;
    std::string date;
    std::string FirstVisitDate;
    std::string urlSet;  // the reward record's address; empty while statistics are off
    float WaitForTimeLoadAds = 10.0f;

    static constexpr int kFreshStock = 2;
    static constexpr int kOfferChild = 2, kNoConnectionChild = 3, kRewardChild = 4;

    explicit BonusStockButton(const BonusStockKind& kind) : kind_(kind) {}

    void onCreate() override;
    void onActivate() override;
    void onFrame() override;

    void CountButton();
    void CountButtonPlus();
    void AdFinished(ShowResult result);
    void StartCorutineNotConnection();
    void RestartCorutUpdateTextBonusCount();
    void IfPurchaseBonusButton();

    const std::string& key() const;
    // A timed bonus has just started: no stock button takes another press from
    // this moment, not from the next refresh, which then keeps them so.
    static void blockAll();

private:
    Routine refreshRoutine();
    Routine waitForAd(bool reward);
    Routine showChildFor(size_t child, float seconds, bool pauseArmedAfter);
    void showStock();
    void showChild(size_t child, bool on);
    const BonusStockKind& kind_;
};

// The class-wide fields of one kind's stock buttons: each class built on it has its own.
template <class Kind>
class StockButtonOfKind : public BonusStockButton {
public:
    // Stocks found or made empty over the whole run; paces the advert offer.
    static inline ClassWide<int> AdvertisingShowInt{0};
    // While set every button rewrites its label each frame (the present sets it).
    static inline ClassWide<bool> UpdateText{false};

protected:
    using BonusStockButton::BonusStockButton;
};

class ButtonBonus_Count : public StockButtonOfKind<ButtonBonus_Count> {
public:
    static const BonusStockKind kKind;
    ButtonBonus_Count() : StockButtonOfKind(kKind) {}
};

// Photo levels: waits 10 s for a video, ends silently without content, leaves
// the system pause alone and keeps no reward dates.
class ButtonBonus_Count_PhotoLevel : public StockButtonOfKind<ButtonBonus_Count_PhotoLevel> {
public:
    static const BonusStockKind kKind;
    ButtonBonus_Count_PhotoLevel() : StockButtonOfKind(kKind) {}
};

// A simpler stock behaviour for a button that fires a bonus shot directly.
class ButtonBonusCount : public Behaviour {
public:
    int ButtonCountInt = 0;
    // The launcher; the level's own when the scene sets none.
    Handle<cc::ShotBonus> ShotBonus;
    Handle<Text> TextButtonCount;
    Handle<Button> GetButton;
    static constexpr int kFreshStock = 3;

    void onStart() override;
    void ButtonCountFunc(int InstBonusInt);
};

// A label (its child 0) that shows the stock named by its object.
class BonusCountInfo : public Behaviour {
public:
    Handle<Text> BonusCountText;
    float Wait_05sec = 0.5f;
    void onStart() override;
    // Follows the store, so a unit bought or given in the menu shows at once.
    void onFrame() override;
    void RestartCorut();

private:
    void show();
};

// What differs between the standard and the photo present counter.
struct PresentCounterKind {
    ClassWide<bool>* presentTaken;  // the present timer's AbsenceOfThePlayerBool
    bool logs;                      // the "Bonus Plus" developer line
};

// Adds 3 to the stock named by its object once the present is taken.
class PresentCounter : public Behaviour {
public:
    int ButtonCountInt = 0;
    Handle<Text> GetText;
    static constexpr int kPresentUnits = 3;

    explicit PresentCounter(const PresentCounterKind& kind) : kind_(kind) {}
    void onStart() override;

private:
    Routine waitForPresent();
    const PresentCounterKind& kind_;
};

class GetCountBonusButtons : public PresentCounter {
public:
    static const PresentCounterKind kKind;
    GetCountBonusButtons() : PresentCounter(kKind) {}
};

class GetCountBonusButtons_PhotoLevel : public PresentCounter {
public:
    static const PresentCounterKind kKind;
    GetCountBonusButtons_PhotoLevel() : PresentCounter(kKind) {}
};

// What differs between the standard and the photo bonus panel.
struct BonusPanelKind {
    ClassWide<Handle<GameObject>>* tr;
    ClassWide<Handle<GameObject>>* walkingCannonButton;
    ClassWide<bool>* updateBool;  // the panel follows the game only while set
    ClassWide<bool>* firingFlag;  // the update-control flag whose hold hides the panel
};

// Shows its child 0, the bonus panel, exactly while the game runs at time
// scale 1 and the cannon of its level kind is not held.
class BonusPanelSwitch : public Behaviour {
public:
    int IndexCannonWallkedButton = 6;
    float Wait = 0.1f;

    void onStart() override;

protected:
    explicit BonusPanelSwitch(const BonusPanelKind& kind) : kind_(kind) {}

private:
    Routine watchRoutine();
    const BonusPanelKind& kind_;
};

class SetActiveBonusButtons : public BonusPanelSwitch {
public:
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<GameObject>> ButtonCannonWallked;
    static inline ClassWide<bool> SetActiveBonusButtonsUpdateBool{false};
    static const BonusPanelKind kKind;

    SetActiveBonusButtons() : BonusPanelSwitch(kKind) {}
};

class SetActiveBonusButtons_PhotoLevel : public BonusPanelSwitch {
public:
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<GameObject>> ButtonCannonWallked;
    static inline ClassWide<bool> SetActiveBonusButtonsUpdateBool{false};
    static const BonusPanelKind kKind;

    SetActiveBonusButtons_PhotoLevel() : BonusPanelSwitch(kKind) {}
};

// Shows the walking cannon's wheel buttons (child 0) together with the bonus panel.
class CannonWalkWheelButtonsControl : public Behaviour {
public:
    float Wait = 0.1f;
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<bool> SetActiveBonusButtonsUpdateBool{false};
    void onStart() override;

private:
    Routine watchRoutine();
};

// A bonus button whose bonus is not in the game yet: its press spends nothing.
class BonusNotReady : public Behaviour {
public:
    void Press();
};

}  // namespace cc
