/*
 * Keeps the bonus stocks in the prefs store and drives the buttons, labels and panels that show
 * them. Stock reads and writes here pass through readStock, stockOrFresh and writeStock, and
 * displays read the store again instead of trusting a cached count, so a change made elsewhere
 * still reaches them. A stock button loads or creates its stock at creation, loses a unit on a
 * press, gains one from a finished rewarded video, and is switched on or off by a one-second
 * refresh. Standard and photo variants share the same base code and differ through kind tables
 * that point at each class's own class-wide flags. The panel switches poll those flags, and the
 * wheel buttons in turn follow the panel.
 */
#include "bonuses/bonus_stock.h"

#include <climits>
#include <ctime>
#include <string>

#include <spdlog/spdlog.h>

#include "bonuses/bomb_bonus.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/present_timer.h"
#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "services/statistics_address.h"
#include "services/statistics_records.h"
#include "services/statistics_sending.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
// Both the name of the button object and its stock key, since the two are the same string.
constexpr const char* kWalkingCannonKey = "CannonWalkButton";
// Only the presence of this key counts as ownership; its value is not read here.
constexpr const char* kWalkingCannonBought = "BuyCannonWallking";
// Only checked for readiness, before an offer is shown; the video itself is played from the reward
// placement.
constexpr const char* kOfferPlacement = "video";
constexpr const char* kRewardPlacement = "rewardedVideo";
constexpr float kMessageSeconds = 3.0f;

// Null when the child or its Text is missing; callers keep the result in a handle and test it
// before writing.
Text* textOfChild(GameObject& o, size_t index) {
    GameObject* c = o.child(index);
    return c ? c->getComponent<Text>() : nullptr;
}

void showLoadingImage(bool on) {
    if (GameObject* image = ImagesControl::ImageLoadingAd.get().get()) image->setActive(on);
}

// With no advertising service installed nothing is ever ready.
bool adReady(const char* placement) {
    AdsService* a = currentAds();
    return a && a->isReady(placement);
}

// Separate from readiness: a placement can be ready and still have no content to show, and
// waitForAd answers the two cases differently. No service or no content gives false.
bool adShowable(const char* placement) {
    AdsService* a = currentAds();
    const auto content = a ? a->content(placement) : std::nullopt;
    return content && content->showable;
}

}  // namespace

// Reading never repairs the store: a bad value stays there until the next write. A stored -5 reads
// as 0, so a reward on top of it writes 1, not -4.
int readStock(const std::string& key, bool report) {
    PrefsStore& store = prefs();
    if (!store.hasKey(key)) return 0;
    // INT_MIN can stand for "not a number" because writeStock never stores anything below 0.
    const int value = store.getInt(key, INT_MIN);
    if (value == INT_MIN) {
        if (report) spdlog::warn("Bonus: stock \"{}\" does not hold a number; it counts as 0 until it changes", key);
        return 0;
    }
    if (value < 0) {
        if (report) spdlog::warn("Bonus: stock \"{}\" holds {}; it counts as 0 until it changes", key, value);
        return 0;
    }
    return value;
}

// A missing key gives 2 here but 0 from readStock. Nothing is stored, so showing a label does not
// turn a kind into a stocked one.
int stockOrFresh(const std::string& key) {
    return prefs().hasKey(key) ? readStock(key) : ButtonBonus_Count::kFreshStock;
}

// Clamps at 0 and creates the key when it is missing; from then on the fresh stock no longer
// applies to it.
void writeStock(const std::string& key, int value) { prefs().setInt(key, value < 0 ? 0 : value); }

// ---------------------------------------------------------------- stock button

const BonusStockKind ButtonBonus_Count::kKind{
    .AdvertisingShowInt = &ButtonBonus_Count::AdvertisingShowInt, .UpdateText = &ButtonBonus_Count::UpdateText,
    .timerActive = &TimerControl::TimerActive, .loadingLeadSeconds = 1.0f, .noConnectionWithoutContent = true,
    .armsPause = true, .datesRewards = true, .ownedCannonRemovesItself = false};

// Through these pointers the shared code reaches the photo class's own counter and flags, so photo
// and standard buttons pace their offers separately. Designated initialisers must keep the order
// in which BonusStockKind declares its members.
const BonusStockKind ButtonBonus_Count_PhotoLevel::kKind{
    .AdvertisingShowInt = &ButtonBonus_Count_PhotoLevel::AdvertisingShowInt,
    .UpdateText = &ButtonBonus_Count_PhotoLevel::UpdateText, .timerActive = &TimerControl_PhotoLevel::TimerActive,
    .loadingLeadSeconds = 0.0f, .noConnectionWithoutContent = false, .armsPause = false, .datesRewards = false,
    .ownedCannonRemovesItself = true};

// Renaming the object in a scene therefore moves the button to another stock.
const std::string& BonusStockButton::key() const { return gameObject().name(); }

void BonusStockButton::onCreate() {
    if (kind_.datesRewards) {
        FirstVisitDate = prefs().getString("FirstVisitUser");
        // Set before the record address is built further down, which takes both dates.
        date = statisticsDate(localNow());
    }
    // Class-wide, so it would otherwise carry a timed bonus over from an earlier level.
    *kind_.timerActive = false;
    // Needed before the empty check and the owned-cannon check below, which both switch the
    // button.
    GetButton = gameObject().getComponent<Button>();
    if (AdsService* a = currentAds()) a->initialise(gameId, false);
    // The fresh stock is written at once, because every later readStock would take a missing key
    // as 0.
    if (prefs().hasKey(key()))
        ButtonCountInt = readStock(key(), true);
    else
        writeStock(key(), ButtonCountInt = kFreshStock);
    // The counter is shared by all buttons of the kind, so two empty buttons in one level advance
    // it by two. The offer opens when the count reaches 3, 6, 9 and so on.
    if (ButtonCountInt == 0) {
        ++kind_.AdvertisingShowInt->get();
        if (Button* b = GetButton.get()) b->setInteractable(false);
        if (*kind_.AdvertisingShowInt % 3 == 0) showChild(kOfferChild, true);
    }
    TextButtonCount = textOfChild(gameObject(), 1);
    showStock();
    *kind_.UpdateText = false;
    // An address left empty is what later tells AdFinished to send nothing.
    if (kind_.datesRewards && statisticsOn())
        urlSet = recordAddress(statisticsRoot(), date, FirstVisitDate, device().deviceName(), device().systemMemoryMb())
                     .forUser(prefs().getString(kUserNumberKey));
    // Must come last: it can enable a button that the empty check has just disabled, and for the
    // photo kind it removes this behaviour.
    IfPurchaseBonusButton();
}

// Clears a reward message left open by an earlier showing, then starts the refresh.
void BonusStockButton::onActivate() {
    showChild(kRewardChild, false);
    startRoutine(refreshRoutine());
    // Creation already ran the check for this showing.
    if (engineState().started) IfPurchaseBonusButton();
}

// Reads the store every frame only while the flag is set; this class clears the flag again in
// onCreate.
void BonusStockButton::onFrame() {
    if (*kind_.UpdateText) showStock();
}

// Also brings ButtonCountInt up to date, which the refresh relies on right after this call.
void BonusStockButton::showStock() {
    ButtonCountInt = readStock(key());
    if (Text* t = TextButtonCount.get()) t->setText(std::to_string(ButtonCountInt));
}

void BonusStockButton::showChild(size_t child, bool on) {
    if (GameObject* c = gameObject().child(child)) c->setActive(on);
}

void BonusStockButton::RestartCorutUpdateTextBonusCount() { startRoutine(refreshRoutine()); }

// Once a real second: the label follows the stock, and the button is usable
// only with stock and no timed bonus running.
Routine BonusStockButton::refreshRoutine() {
    // Waits before its first pass, so for the first second the button keeps the state that
    // creation or activation gave it.
    for (;;) {
        co_await WaitRealSeconds{1.0f};
        showStock();
        // With 3 units and a timed bonus running the button is off; once the flag drops, the next
        // pass turns it on.
        if (Button* b = GetButton.get()) b->setInteractable(ButtonCountInt > 0 && !*kind_.timerActive);
    }
}

// Goes through the base class, so it covers standard and photo buttons alike. The block lasts only
// if the kind's timer flag is set by the next refresh, at most about a second away; otherwise that
// refresh enables stocked buttons again.
void BonusStockButton::blockAll() {
    for (BonusStockButton* b : Engine::current().liveBehavioursOf<BonusStockButton>())
        if (Button* button = b->GetButton.get()) button->setInteractable(false);
}

void BonusStockButton::CountButton() {
    // The refresh keeps an empty button from being pressed, but a stale press must not go below 0.
    ButtonCountInt = readStock(key()) - 1;
    // A stale press at 0 computes -1, but 0 is stored, and showStock then reads ButtonCountInt
    // back as 0.
    writeStock(key(), ButtonCountInt);
    showStock();
    if (ButtonCountInt <= 0) {
        // The same counter that onCreate advances, tested here for even values: a count going from
        // 3 to 4 opens the offer if a video is ready, one going from 4 to 5 does not.
        ++kind_.AdvertisingShowInt->get();
        if (Button* b = GetButton.get()) b->setInteractable(false);
        if (adReady(kOfferPlacement) && *kind_.AdvertisingShowInt % 2 == 0) showChild(kOfferChild, true);
    }
    AudioControl::AudioAudioEventFunc();
}

void BonusStockButton::CountButtonPlus() { startRoutine(waitForAd(true)); }

// A ready video skips the wait. Otherwise the loading image stays for the full time, by default 1
// + 10 = 11 real seconds for the standard kind and 10 for photo, even if a video arrives sooner.
// Readiness is then checked afresh.
Routine BonusStockButton::waitForAd(bool reward) {
    if (!adReady(kRewardPlacement)) {
        showLoadingImage(true);
        if (kind_.loadingLeadSeconds > 0.0f) co_await WaitRealSeconds{kind_.loadingLeadSeconds};
        co_await WaitRealSeconds{WaitForTimeLoadAds};
        showLoadingImage(false);
    }
    // One outcome per tap: the video, or the message that there is none, never both.
    const bool ready = adReady(kRewardPlacement);
    // Not ready gives the no-connection message in both kinds. Ready but without showable content
    // gives it only in the standard kind; photo ends silently.
    if (!ready || !adShowable(kRewardPlacement)) {
        if (!ready) spdlog::debug("else");
        if (!ready || kind_.noConnectionWithoutContent) StartCorutineNotConnection();
        co_return;
    }
    // Closed only once a video can be shown, so after a failed attempt the offer is still there
    // for another tap.
    showChild(kOfferChild, false);
    if (reward) {
        if (kind_.armsPause) CanvasControl::ApplicationPause = false;
        Handle<BonusStockButton> self(this);
        // The service answers later, perhaps after this button has gone with its scene.
        ads().show(kRewardPlacement, [self](ShowResult result) {
            if (BonusStockButton* b = self.get()) b->AdFinished(result);
        });
    }
}

// Any result other than Finished earns nothing.
void BonusStockButton::AdFinished(ShowResult result) {
    if (result != ShowResult::Finished) return;
    // Starts from the store, since the stock may have changed while the video ran.
    writeStock(key(), readStock(key()) + 1);
    showStock();
    // Enables the button at once without looking at the timer; the next refresh applies that rule
    // again.
    if (Button* b = GetButton.get()) b->setInteractable(true);
    startRoutine(showChildFor(kRewardChild, kMessageSeconds, kind_.armsPause));
    if (!urlSet.empty()) sendStatistics(urlSet, RewardAdsStatistics{"rewardedVideoFinish", statisticsClock(localNow())});
    spdlog::info("Bonus: a rewarded video added one \"{}\" (now {}) {}", key(), ButtonCountInt, date);
}

// Passes false because waitForAd gets here before it has touched the pause flag.
void BonusStockButton::StartCorutineNotConnection() {
    startRoutine(showChildFor(kNoConnectionChild, kMessageSeconds, false));
}

Routine BonusStockButton::showChildFor(size_t child, float seconds, bool pauseArmedAfter) {
    showChild(child, true);
    co_await WaitSeconds{seconds};
    showChild(child, false);
    // Set only after the message has closed, so the system pause stays off while the player reads
    // it.
    if (pauseArmedAfter) CanvasControl::ApplicationPause = true;
}

// The bought walking cannon is never used up: each showing of its button
// tops it up and shows the owned mark instead of a count.
void BonusStockButton::IfPurchaseBonusButton() {
    if (!prefs().hasKey(kWalkingCannonBought) || key() != kWalkingCannonKey) return;
    // A stock of 0 becomes 1 and 5 becomes 6, so right after a showing there is at least one unit
    // and the refresh does not disable the button for lack of stock.
    writeStock(key(), readStock(key()) + 1);
    ButtonCountInt = readStock(key());
    // The mark is a child of the label, so only the label's Text is hidden; deactivating the whole
    // label would hide the mark too.
    if (GameObject* label = gameObject().child(1)) {
        if (Text* t = label->getComponent<Text>()) t->hidden = true;
        if (GameObject* mark = label->child(0)) mark->setActive(true);
    }
    if (Button* b = GetButton.get()) b->setInteractable(true);
    // Both callers in this class make this check their last step, since this behaviour may be
    // destroyed here.
    if (kind_.ownedCannonRemovesItself)
        engine().destroy(this);
    else if (ButtonBonusCount* simple = gameObject().getComponent<ButtonBonusCount>())
        engine().destroy(simple);
}

// ---------------------------------------------------------------- simple stock button

void ButtonBonusCount::onStart() {
    GetButton = gameObject().getComponent<Button>();
    const std::string& key = gameObject().name();
    // Must precede the read below, which would take a missing key as 0. A stock already written by
    // other code is kept.
    if (!prefs().hasKey(key)) writeStock(key, kFreshStock);
    ButtonCountInt = readStock(key, true);
    if (ButtonCountInt == 0)
        if (Button* b = GetButton.get()) b->setInteractable(false);
    TextButtonCount = textOfChild(gameObject(), 1);
    if (Text* t = TextButtonCount.get()) t->setText(std::to_string(ButtonCountInt));
}

// Every check that can refuse the press comes before the shot, and the unit is taken only after
// it, so a refused press changes neither the stock nor the game.
void ButtonBonusCount::ButtonCountFunc(int InstBonusInt) {
    const std::string& key = gameObject().name();
    if (readStock(key) == 0) return;
    // The ShotBonus field hides the class of that name, hence the cc:: qualifier. A launcher set
    // by the scene wins over the level's own.
    cc::ShotBonus* launcher = ShotBonus.get() ? ShotBonus.get() : cc::ShotBonus::ShotBonusScript.get().get();
    // A press must not take a unit for a shot that cannot be made.
    if (!launcher || !launcher->hasTemplate(InstBonusInt)) {
        spdlog::warn("Bonus: \"{}\" has no launcher with bonus shot {}; nothing spent", key, InstBonusInt);
        return;
    }
    if (!launcher->shotCanHelp(InstBonusInt)) {
        spdlog::info("Bonus: \"{}\" with {} balls left could not change the end; nothing spent", key,
                     poolBalls::BallsCount.get());
        return;
    }
    launcher->InstBonusBomb(InstBonusInt);
    // This is the firing flag in the standard panel's kind table, so clearing it also hides the
    // bonus panel at that panel's next check.
    SetactiveUpdateControl::UpdateEnableBool = false;
    SetactiveUpdateControl::ActivateUpdateControlFunc(false);
    ButtonCountInt = readStock(key) - 1;
    writeStock(key, ButtonCountInt);
    if (Text* t = TextButtonCount.get()) t->setText(std::to_string(ButtonCountInt));
    if (ButtonCountInt <= 0)
        if (Button* b = GetButton.get()) b->setInteractable(false);
    spdlog::debug("count {}", ButtonCountInt);
    spdlog::debug("{}", key);
}

// ---------------------------------------------------------------- stock label

void BonusCountInfo::onStart() {
    // The text sits on child 0 here, not on child 1 as with the stock buttons.
    BonusCountText = textOfChild(gameObject(), 0);
    show();
}

void BonusCountInfo::RestartCorut() { callLater(Wait_05sec, [this] { show(); }); }
void BonusCountInfo::onFrame() { show(); }

// A kind never stocked shows 2, the amount its stock button will start with.
void BonusCountInfo::show() {
    const std::string& key = gameObject().name();
    if (Text* t = BonusCountText.get()) t->setText(std::to_string(stockOrFresh(key)));
}

// ---------------------------------------------------------------- present counter

const PresentCounterKind GetCountBonusButtons::kKind{.presentTaken = &BonusTimer::AbsenceOfThePlayerBool,
                                                    .logs = true};
const PresentCounterKind GetCountBonusButtons_PhotoLevel::kKind{
    .presentTaken = &BonusTimerPhotoLevel::AbsenceOfThePlayerBool, .logs = false};

void PresentCounter::onStart() {
    GetText = textOfChild(gameObject(), 0);
    startRoutine(waitForPresent());
}

// One award per scene load: the routine ends once it has paid.
Routine PresentCounter::waitForPresent() {
    for (;;) {
        co_await WaitSeconds{1.0f};
        // The flag is only read, never cleared, so without the co_return below the routine would
        // pay again every second.
        if (!*kind_.presentTaken) continue;
        const std::string& key = gameObject().name();
        // A stored 4 becomes 7; a kind never stocked becomes 2 + 3 = 5, so the present does not
        // cost the player the fresh stock.
        ButtonCountInt = stockOrFresh(key) + kPresentUnits;
        writeStock(key, ButtonCountInt);
        // Shows the gain, not the new total. The text is fixed and must be changed together with
        // kPresentUnits.
        if (Text* t = GetText.get()) t->setText("+3");
        if (kind_.logs) spdlog::debug("Bonus Plus {}", kind_.presentTaken->get());
        co_return;
    }
}

// ---------------------------------------------------------------- bonus panel

const BonusPanelKind SetActiveBonusButtons::kKind{&SetActiveBonusButtons::tr,
                                                  &SetActiveBonusButtons::ButtonCannonWallked,
                                                  &SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool,
                                                  &SetactiveUpdateControl::UpdateEnableBool};

// Filled by position: holder, cannon button, update flag, firing flag. The first two share a type
// and so do the last two, so a swapped pair would still compile.
const BonusPanelKind SetActiveBonusButtons_PhotoLevel::kKind{
    &SetActiveBonusButtons_PhotoLevel::tr, &SetActiveBonusButtons_PhotoLevel::ButtonCannonWallked,
    &SetActiveBonusButtons_PhotoLevel::SetActiveBonusButtonsUpdateBool,
    &SetActiveUpdateControl_PhotoLevel::UpdateEnableBool};

void BonusPanelSwitch::onStart() {
    *kind_.tr = &gameObject();
    // This object is the holder and child 0 the panel; only the child is switched, so the holder
    // and its routine are not hidden with it. The index is tested for a negative value first,
    // because the cast to size_t would turn -1 into a huge number.
    GameObject* panel = gameObject().child(0);
    *kind_.walkingCannonButton = panel && IndexCannonWallkedButton >= 0
                                     ? panel->child(static_cast<size_t>(IndexCannonWallkedButton))
                                     : nullptr;
    *kind_.updateBool = true;
    startRoutine(watchRoutine());
}

// Waits in real time, so it still notices a pause and its end at time scale 0. Any scale other
// than exactly 1, such as 0.5, hides the panel. While the update flag is off the panel keeps its
// last state.
Routine BonusPanelSwitch::watchRoutine() {
    for (;;) {
        co_await WaitRealSeconds{Wait};
        if (!kind_.updateBool->get()) continue;
        GameObject* panel = gameObject().child(0);
        if (!panel) continue;
        // Paused or slowed, the buttons would fire into a game that is not running.
        panel->setActive(time().timeScale == 1.0f && kind_.firingFlag->get());
    }
}

void CannonWalkWheelButtonsControl::onStart() {
    tr = &gameObject();
    SetActiveBonusButtonsUpdateBool = true;
    startRoutine(watchRoutine());
}

Routine CannonWalkWheelButtonsControl::watchRoutine() {
    // The level kind is worked out again on each pass, so it does not matter whether the panel's
    // onStart runs before or after this one. Until a panel exists the wheels are left as they are.
    for (;;) {
        co_await WaitRealSeconds{Wait};
        GameObject* wheels = gameObject().child(0);
        // The panel and the launcher of the level's kind: the standard ones where they stand.
        GameObject* bonusHolder = SetActiveBonusButtons::tr.get().get();
        // Read from the same kind as the panel: if the photo holder is used, the photo launcher's
        // flag replaces this one.
        bool bombCounting = ShotBonus::StartBonusShot;
        if (!bonusHolder) {
            bonusHolder = SetActiveBonusButtons_PhotoLevel::tr.get().get();
            bombCounting = ShotBonus_PhotoLevel::StartBonusShot;
        }
        GameObject* panel = bonusHolder ? bonusHolder->child(0) : nullptr;
        // The wheels stay usable through a bomb's countdown, while the panel is hidden.
        if (wheels && panel) wheels->setActive(panel->activeInHierarchy() || bombCounting);
    }
}

void BonusNotReady::Press() {
    spdlog::info("Bonus: \"{}\" is not in the game yet; nothing spent", gameObject().name());
}

}  // namespace cc

using namespace cc;
namespace {
// Both kinds fill the same gameId member, but their scenes store it under different names, so the
// field name is passed in.
template <class T>
void describeStockButton(TypeBuilder<T>& t, const char* gameIdField) {
    t.template field<std::string>(gameIdField, &T::gameId);
    t.template field<float>("WaitForTimeLoadAds", &T::WaitForTimeLoadAds);
    t.op("CountButton", &T::CountButton);
    t.op("CountButtonPlus", &T::CountButtonPlus);
    t.op("StartCorutineNotConnection", &T::StartCorutineNotConnection);
    t.op("RestartCorutUpdateTextBonusCount", &T::RestartCorutUpdateTextBonusCount);
}
}  // namespace
CC_REGISTER_COMPONENT(ButtonBonus_Count) { describeStockButton(t, "gameId2"); }
CC_REGISTER_COMPONENT(ButtonBonus_Count_PhotoLevel) { describeStockButton(t, "gameId"); }
CC_REGISTER_COMPONENT(ButtonBonusCount) {
    t.field("ShotBonus", &ButtonBonusCount::ShotBonus);
    t.op("ButtonCountFunc", &ButtonBonusCount::ButtonCountFunc);
}
CC_REGISTER_COMPONENT(BonusCountInfo) {
    t.field("Wait_05sec", &BonusCountInfo::Wait_05sec);
    t.op("RestartCorut", &BonusCountInfo::RestartCorut);
}
CC_REGISTER_COMPONENT(GetCountBonusButtons) {}
CC_REGISTER_COMPONENT(GetCountBonusButtons_PhotoLevel) {}
namespace {
template <class T>
void describePanel(TypeBuilder<T>& t) {
    t.template field<int>("IndexCannonWallkedButton", &T::IndexCannonWallkedButton);
}
}  // namespace
CC_REGISTER_COMPONENT(SetActiveBonusButtons) { describePanel(t); }
CC_REGISTER_COMPONENT(SetActiveBonusButtons_PhotoLevel) { describePanel(t); }
CC_REGISTER_COMPONENT(CannonWalkWheelButtonsControl) {}
CC_REGISTER_COMPONENT(BonusNotReady) { t.op("Press", &BonusNotReady::Press); }
