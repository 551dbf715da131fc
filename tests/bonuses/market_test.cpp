// The bonus market on the real level rig and level menu: buying at the exact
// price and one coin short, the window holding the game, the walking
// cannon's purchase, and prices the scene data may not set.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bonuses/bonus_fixture.h"
#include "bonuses/bonus_market.h"
#include "bonuses/wallet.h"
#include "features/walking_cannon_control.h"
#include "features/walking_cannon_spawn.h"
#include "platform/core/engine.h"
#include "platform/core/scene_error.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "shooting/level_fixture.h"

namespace cc::test {
namespace {

// File-scope strings are initialised from top to bottom within one source file, so kMarket,
// kWindow and kRow must keep this order: each is built from the one above it.
constexpr const char* kMarket = "StandardLevel/Canvas/PurchaseBonusParentInGame";
const std::string kWindow = std::string(kMarket) + "/MarketWindow";
const std::string kRow = kWindow + "/Panel/Rows/ButtonFrequencyBalls";

// Reads the price from the loaded scene, so the tests follow the level data instead of repeating a
// number. The row must exist and carry a PurchaseBonusControl, since the result is dereferenced
// unchecked.
int price(Harness& h, const std::string& row) {
    return h.obj(row).getComponent<PurchaseBonusControl>()->CointsPriceThisBonus.value;
}

// The level runs for half a second before the tap, and the extra step lets the tap take effect
// before the caller looks at the window.
void openMarket(Harness& h) {
    h.stepSeconds(0.5);
    h.tap("StandardLevel/Canvas/ButtonsPanel/InGameButtons/MarketButton");
    h.step();
}

TEST(Market, ExactPriceBuysOneUnitAndOneCoinShortShowsTheAskWindow) {
    for (const int shortBy : {0, 1}) {
        SCOPED_TRACE(shortBy ? "one coin short" : "exact price");
        Harness h(gameAssets());
        loadBonusLevel(h);
        openMarket(h);
        const int cost = price(h, kRow);
        ASSERT_GT(cost, 0);
        // The wallet is filled only once the price is known: the first pass holds exactly the
        // cost, the second one coin less.
        h.prefs().setInt(kWalletKey, cost - shortBy);
        h.tap(kRow + "/BuyButton");
        h.step();
        EXPECT_EQ(h.prefs().getInt(kWalletKey), shortBy ? cost - 1 : 0);
        // A refused purchase leaves the stock at 2, a paid one makes it 3.
        EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls"), shortBy ? 2 : 3);
        // The ask window is found by its position among the market's children, so reordering them
        // in the scene breaks this check.
        EXPECT_EQ(h.obj(kMarket).child(6)->activeSelf(), shortBy == 1);
        // This counter is static, and the first pass spends the cost, so the 0 expected in the
        // second pass also requires that it starts afresh with each level.
        EXPECT_EQ(CoinsPoints::CoinsSpent, shortBy ? 0 : cost);
        if (!shortBy) {
            EXPECT_EQ(h.obj(kRow).child(2)->getComponent<Text>()->text, "3");
            // The in-level button follows within a second.
            h.tap(kWindow + "/Panel/Close");
            h.stepSeconds(1.05);
            EXPECT_EQ(bonusChild(h, "ButtonFrequencyBalls", 1).getComponent<Text>()->text, "3");
        }
    }
}

TEST(Market, TheWindowHoldsTheGameAndClosingAlwaysRestoresTimeScaleOne) {
    Harness h(gameAssets());
    loadBonusLevel(h);
    GameObject& pause = h.obj("StandardLevel/Canvas/ButtonsPanel/InGameButtons/PauseButton");
    // A scale that is neither 0 nor 1 separates closing to normal speed from merely restoring the
    // earlier value.
    h.engine().setTimeScale(0.05f);  // slow motion when the market opens
    openMarket(h);
    EXPECT_EQ(h.engine().time().timeScale, 0.0f);
    EXPECT_FALSE(pause.activeSelf());
    EXPECT_FALSE(SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool);
    const double scaled = h.engine().time().time;
    h.stepSeconds(2.0);
    // Exact comparison of doubles works here because a zero time scale adds nothing to the scaled
    // clock, however many frames run.
    EXPECT_EQ(h.engine().time().time, scaled);
    h.tap(kWindow + "/Panel/Close");
    h.step();
    EXPECT_EQ(h.engine().time().timeScale, 1.0f);
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_TRUE(SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool);
}

TEST(Market, TheLevelMenuMarketSellsToo) {
    Harness h(gameAssets());
    h.load("StandartLevels");
    h.step(3);
    h.prefs().setInt(kWalletKey, 500);  // after the first-run coins
    h.tap("Canvas/MarketButton");
    h.step();
    const std::string row = "Canvas/BonusMarket/MarketWindow/Panel/Rows/ButtonLaser";
    const int cost = price(h, row);
    h.tap(row + "/BuyButton");
    h.step();
    EXPECT_EQ(h.prefs().getInt(kWalletKey), 500 - cost);
    // Never stocked yet: one on top of the two the first level would start with.
    EXPECT_EQ(h.prefs().getInt("ButtonLaser"), 3);
    h.stepSeconds(1.1);
    EXPECT_EQ(h.obj("Canvas/BonusMarket/MarketWindow/Panel/Wallet/CointsPrefs").getComponent<Text>()->text,
              std::to_string(500 - cost));
}

TEST(Market, BuyingTheWalkingCannonWritesItsKeyAndPlacesIt) {
    Harness h(gameAssets());
    // The flag is static and is set before the load so that the level's start already sees it; the
    // purchase is expected to clear it.
    Choosing_A_CannonControl::ScipChoosing_A_CannonWindow = true;
    h.loadString(rigLevel(20), "1");
    h.step();
    h.prefs().setInt(kWalletKey, 1000);
    // Armed, the window opens at the level start and holds the game.
    const std::string window = "StandardLevel/Canvas/ChooseCannon/Window";
    const std::string buy = window + "/Panel/WalkingCannon/Buy";
    const int cost = h.obj(buy).getComponent<ChooseCannonWalking>()->CointsPriceThisBonus.value;
    h.stepSeconds(0.6);
    EXPECT_EQ(h.engine().time().timeScale, 0.0f);
    h.tap(buy);
    h.step();
    EXPECT_EQ(h.prefs().getInt(kWalletKey), 1000 - cost);
    EXPECT_EQ(h.prefs().getInt("BuyCannonWallking"), 1);
    EXPECT_TRUE(ChooseCannonWalking::CannonWallkingChooseBool);
    EXPECT_NE(WalkingCannonControl::tr.get(), nullptr);
    // No close button is tapped here: the purchase itself must let the game run again.
    EXPECT_EQ(h.engine().time().timeScale, 1.0f);
    EXPECT_FALSE(Choosing_A_CannonControl::ScipChoosing_A_CannonWindow);
}

TEST(Market, APriceOfZeroOrLessIsADataErrorNamingTheRow) {
    // Zero is the boundary value and -5 stands for the negatives.
    for (const char* bad : {"0", "-5"}) {
        Harness h(gameAssets());
        const std::string scene = std::string(R"({"objects": [{"name": "ButtonLaser", "components": [
            {"type": "PurchaseBonusControl", "CointsPriceThisBonus": )") + bad + "}]}]}";
        // Caught by hand because the message is checked too: it must name both the object, in
        // quotes, and the field.
        try {
            h.loadString(scene, "prices");
            ADD_FAILURE() << "a price of " << bad << " was taken";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("\"ButtonLaser\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("CointsPriceThisBonus"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// The level menu's stock strip says what the store holds and what a level will start with: the
// fresh two before anything was stocked, and each unit bought in the menu at once.
TEST(Market, TheLevelMenusStockStripAgreesWithTheStoreAndTheLevel) {
    Harness h(gameAssets());
    h.load("StandartLevels");
    h.step(3);
    auto shown = [&](const std::string& key) {
        return h.obj("Canvas/BonusStock/" + key).child(0)->getComponent<Text>()->text;
    };
    const char* kinds[] = {"ButtonBomb", "DestructOneColor", "ButtonDestructAllBoxes", "ButtonFrequencyBalls",
                           "ButtonLaser", "ButtonStopMovingObjects"};
    std::map<std::string, std::string> before;
    for (const char* k : kinds) before[k] = shown(k);
    h.prefs().setInt(kWalletKey, 500);
    h.tap("Canvas/MarketButton");
    h.step();
    h.tap("Canvas/BonusMarket/MarketWindow/Panel/Rows/ButtonStopMovingObjects/BuyButton");
    h.step(2);
    EXPECT_EQ(shown("ButtonStopMovingObjects"), std::to_string(h.prefs().getInt("ButtonStopMovingObjects")));
    EXPECT_EQ(shown("ButtonStopMovingObjects"), "3");

    // What a level starts with on this store.
    h.loadString(rigLevel(5), "1");
    h.step(3);
    for (const char* k : kinds) {
        SCOPED_TRACE(k);
        if (std::string(k) != "ButtonStopMovingObjects") {
            EXPECT_EQ(before[k], std::to_string(h.prefs().getInt(k)));
        }
    }
}

}  // namespace
}  // namespace cc::test
