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
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
constexpr const char* kWalkingCannonKey = "CannonWalkButton";
constexpr const char* kWalkingCannonBought = "BuyCannonWallking";
constexpr const char* kOfferPlacement = "video";
constexpr const char* kRewardPlacement = "rewardedVideo";
constexpr float kMessageSeconds = 3.0f;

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

bool adShowable(const char* placement) {
    AdsService* a = currentAds();
    const auto content = a ? a->content(placement) : std::nullopt;
    return content && content->showable;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d_%m_%Y", &local);
    return buf;
}
}  // namespace

int readStock(const std::string& key, bool report) {
    PrefsStore& store = prefs();
    if (!store.hasKey(key)) return 0;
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

int stockOrFresh(const std::string& key) {
    return prefs().hasKey(key) ? readStock(key) : ButtonBonus_Count::kFreshStock;
}

void writeStock(const std::string& key, int value) { prefs().setInt(key, value < 0 ? 0 : value); }

// ---------------------------------------------------------------- stock button

const std::string& ButtonBonus_Count::key() const { return gameObject().name(); }

void ButtonBonus_Count::onCreate() {
    FirstVisitDate = prefs().getString("FirstVisitUser");
    date = today();
    // Class-wide, so it would otherwise carry a timed bonus over from an earlier level (of either kind).
    TimerControl::TimerActive = false;
    TimerControl_PhotoLevel::TimerActive = false;
    GetButton = gameObject().getComponent<Button>();
    if (AdsService* a = currentAds()) a->initialise(gameId2, false);
    if (prefs().hasKey(key()))
        ButtonCountInt = readStock(key(), true);
    else
        writeStock(key(), ButtonCountInt = kFreshStock);
    if (ButtonCountInt == 0) {
        ++AdvertisingShowInt;
        if (Button* b = GetButton.get()) b->setInteractable(false);
        if (AdvertisingShowInt % 3 == 0) showChild(kOfferChild, true);
    }
    TextButtonCount = textOfChild(gameObject(), 1);
    showStock();
    UpdateText = false;
    IfPurchaseBonusButton();
}

void ButtonBonus_Count::onActivate() {
    showChild(kRewardChild, false);
    startRoutine(refreshRoutine());
    // Creation already ran the check for this showing.
    if (engineState().started) IfPurchaseBonusButton();
}

void ButtonBonus_Count::onFrame() {
    if (UpdateText) showStock();
}

void ButtonBonus_Count::showStock() {
    ButtonCountInt = readStock(key());
    if (Text* t = TextButtonCount.get()) t->setText(std::to_string(ButtonCountInt));
}

void ButtonBonus_Count::showChild(size_t child, bool on) {
    if (GameObject* c = gameObject().child(child)) c->setActive(on);
}

void ButtonBonus_Count::RestartCorutUpdateTextBonusCount() { startRoutine(refreshRoutine()); }

// Once a real second: the label follows the stock, and the button is usable
// only with stock and no timed bonus running.
Routine ButtonBonus_Count::refreshRoutine() {
    for (;;) {
        co_await WaitRealSeconds{1.0f};
        showStock();
        if (Button* b = GetButton.get()) b->setInteractable(ButtonCountInt > 0 && !TimerControl::TimerActive);
    }
}

void ButtonBonus_Count::blockAll() {
    for (ButtonBonus_Count* b : Engine::current().liveBehavioursOf<ButtonBonus_Count>())
        if (Button* button = b->GetButton.get()) button->setInteractable(false);
}

void ButtonBonus_Count::CountButton() {
    // The refresh keeps an empty button from being pressed, but a stale press must not go below 0.
    ButtonCountInt = readStock(key()) - 1;
    writeStock(key(), ButtonCountInt);
    showStock();
    if (ButtonCountInt <= 0) {
        ++AdvertisingShowInt;
        if (Button* b = GetButton.get()) b->setInteractable(false);
        if (adReady(kOfferPlacement) && AdvertisingShowInt % 2 == 0) showChild(kOfferChild, true);
    }
    AudioControl::AudioAudioEventFunc();
}

void ButtonBonus_Count::CountButtonPlus() { startRoutine(waitForAd(true)); }

Routine ButtonBonus_Count::waitForAd(bool reward) {
    if (!adReady(kRewardPlacement)) {
        showLoadingImage(true);
        co_await WaitRealSeconds{1.0f};
        co_await WaitRealSeconds{WaitForTimeLoadAds};
        showLoadingImage(false);
    }
    // One outcome per tap: the video, or the message that there is none, never both.
    if (!adReady(kRewardPlacement) || !adShowable(kRewardPlacement)) {
        spdlog::debug("else");
        StartCorutineNotConnection();
        co_return;
    }
    showChild(kOfferChild, false);
    if (reward) {
        CanvasControl::ApplicationPause = false;
        Handle<ButtonBonus_Count> self(this);
        // The service answers later, perhaps after this button has gone with its scene.
        ads().show(kRewardPlacement, [self](ShowResult result) {
            if (ButtonBonus_Count* b = self.get()) b->AdFinished(result);
        });
    }
}

void ButtonBonus_Count::AdFinished(ShowResult result) {
    if (result != ShowResult::Finished) return;
    writeStock(key(), readStock(key()) + 1);
    showStock();
    if (Button* b = GetButton.get()) b->setInteractable(true);
    startRoutine(showChildFor(kRewardChild, kMessageSeconds, true));
    spdlog::info("Bonus: a rewarded video added one \"{}\" (now {}) at {}", key(), ButtonCountInt, date);
}

void ButtonBonus_Count::StartCorutineNotConnection() {
    startRoutine(showChildFor(kNoConnectionChild, kMessageSeconds, false));
}

Routine ButtonBonus_Count::showChildFor(size_t child, float seconds, bool pauseArmedAfter) {
    showChild(child, true);
    co_await WaitSeconds{seconds};
    showChild(child, false);
    if (pauseArmedAfter) CanvasControl::ApplicationPause = true;
}

// The bought walking cannon is never used up: each showing of its button
// tops it up and shows the owned mark instead of a count.
void ButtonBonus_Count::IfPurchaseBonusButton() {
    if (!prefs().hasKey(kWalkingCannonBought) || key() != kWalkingCannonKey) return;
    writeStock(key(), readStock(key()) + 1);
    ButtonCountInt = readStock(key());
    if (GameObject* label = gameObject().child(1)) {
        if (Text* t = label->getComponent<Text>()) t->hidden = true;
        if (GameObject* mark = label->child(0)) mark->setActive(true);
    }
    if (Button* b = GetButton.get()) b->setInteractable(true);
    if (ButtonBonusCount* simple = gameObject().getComponent<ButtonBonusCount>()) engine().destroy(simple);
}

// ---------------------------------------------------------------- simple stock button

void ButtonBonusCount::onStart() {
    GetButton = gameObject().getComponent<Button>();
    const std::string& key = gameObject().name();
    if (!prefs().hasKey(key)) writeStock(key, kFreshStock);
    ButtonCountInt = readStock(key, true);
    if (ButtonCountInt == 0)
        if (Button* b = GetButton.get()) b->setInteractable(false);
    TextButtonCount = textOfChild(gameObject(), 1);
    if (Text* t = TextButtonCount.get()) t->setText(std::to_string(ButtonCountInt));
}

void ButtonBonusCount::ButtonCountFunc(int InstBonusInt) {
    const std::string& key = gameObject().name();
    if (readStock(key) == 0) return;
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
    BonusCountText = textOfChild(gameObject(), 0);
    show();
}

void BonusCountInfo::RestartCorut() { callLater(Wait_05sec, [this] { show(); }); }
void BonusCountInfo::onFrame() { show(); }

void BonusCountInfo::show() {
    const std::string& key = gameObject().name();
    if (Text* t = BonusCountText.get()) t->setText(std::to_string(stockOrFresh(key)));
}

// ---------------------------------------------------------------- present counter

void GetCountBonusButtons::onStart() {
    GetText = textOfChild(gameObject(), 0);
    startRoutine(waitForPresent());
}

// One award per scene load: the routine ends once it has paid.
Routine GetCountBonusButtons::waitForPresent() {
    for (;;) {
        co_await WaitSeconds{1.0f};
        if (!BonusTimer::AbsenceOfThePlayerBool) continue;
        const std::string& key = gameObject().name();
        ButtonCountInt = stockOrFresh(key) + kPresentUnits;
        writeStock(key, ButtonCountInt);
        if (Text* t = GetText.get()) t->setText("+3");
        spdlog::debug("Bonus Plus {}", BonusTimer::AbsenceOfThePlayerBool.get());
        co_return;
    }
}

// ---------------------------------------------------------------- bonus panel

const BonusPanelKind SetActiveBonusButtons::kKind{&SetActiveBonusButtons::tr,
                                                  &SetActiveBonusButtons::ButtonCannonWallked,
                                                  &SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool,
                                                  &SetactiveUpdateControl::UpdateEnableBool};

const BonusPanelKind SetActiveBonusButtons_PhotoLevel::kKind{
    &SetActiveBonusButtons_PhotoLevel::tr, &SetActiveBonusButtons_PhotoLevel::ButtonCannonWallked,
    &SetActiveBonusButtons_PhotoLevel::SetActiveBonusButtonsUpdateBool,
    &SetActiveUpdateControl_PhotoLevel::UpdateEnableBool};

void BonusPanelSwitch::onStart() {
    *kind_.tr = &gameObject();
    GameObject* panel = gameObject().child(0);
    *kind_.walkingCannonButton = panel && IndexCannonWallkedButton >= 0
                                     ? panel->child(static_cast<size_t>(IndexCannonWallkedButton))
                                     : nullptr;
    *kind_.updateBool = true;
    startRoutine(watchRoutine());
}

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
    for (;;) {
        co_await WaitRealSeconds{Wait};
        GameObject* wheels = gameObject().child(0);
        GameObject* bonusHolder = SetActiveBonusButtons::tr.get().get();
        GameObject* panel = bonusHolder ? bonusHolder->child(0) : nullptr;
        // The wheels stay usable through a bomb's countdown, while the panel is hidden.
        if (wheels && panel) wheels->setActive(panel->activeInHierarchy() || ShotBonus::StartBonusShot);
    }
}

void BonusNotReady::Press() {
    spdlog::info("Bonus: \"{}\" is not in the game yet; nothing spent", gameObject().name());
}

}  // namespace cc

using namespace cc;
CC_REGISTER_COMPONENT(ButtonBonus_Count) {
    t.field("gameId2", &ButtonBonus_Count::gameId2);
    t.field("WaitForTimeLoadAds", &ButtonBonus_Count::WaitForTimeLoadAds);
    t.op("CountButton", &ButtonBonus_Count::CountButton);
    t.op("CountButtonPlus", &ButtonBonus_Count::CountButtonPlus);
    t.op("StartCorutineNotConnection", &ButtonBonus_Count::StartCorutineNotConnection);
    t.op("RestartCorutUpdateTextBonusCount", &ButtonBonus_Count::RestartCorutUpdateTextBonusCount);
}
CC_REGISTER_COMPONENT(ButtonBonusCount) {
    t.field("ShotBonus", &ButtonBonusCount::ShotBonus);
    t.op("ButtonCountFunc", &ButtonBonusCount::ButtonCountFunc);
}
CC_REGISTER_COMPONENT(BonusCountInfo) {
    t.field("Wait_05sec", &BonusCountInfo::Wait_05sec);
    t.op("RestartCorut", &BonusCountInfo::RestartCorut);
}
CC_REGISTER_COMPONENT(GetCountBonusButtons) {}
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
