// Bonus stock on the real level rig: first values, bad stored values, the
// advert offer's pacing, the rewarded top-up and its failures, the timed
// bonus blocking the buttons, and the panel showing only at time scale 1.
#include <gtest/gtest.h>

#include <string>

#include "bonuses/bomb_bonus.h"
#include "bonuses/bonus_fixture.h"
#include "bonuses/bonus_timer.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "presentation/hud.h"
#include "support/scripted_ads.h"

namespace cc::test {
namespace {

std::string labelOf(Harness& h, const std::string& key) {
    return bonusChild(h, key, 1).getComponent<Text>()->text;
}

TEST(BonusStock, AFreshInstallationHoldsTwoOfEveryKindAndShowsThem) {
    Harness h(gameAssets());
    loadBonusLevel(h);
    for (const char* key : kPanelKeys) {
        EXPECT_EQ(h.prefs().getInt(key, -1), 2) << key;
        EXPECT_EQ(labelOf(h, key), "2") << key;
    }
}

TEST(BonusStock, ASimpleStockButtonMeetingItsKeyFirstWritesThree) {
    Harness h(gameAssets());
    h.loadString(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "ButtonBomb", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button"}, {"type": "ButtonBonusCount"}],
          "children": [{"name": "Icon", "components": [{"type": "RectTransform"}]},
                       {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})",
                 "simple");
    h.step();
    EXPECT_EQ(h.prefs().getInt("ButtonBomb", -1), 3);
    EXPECT_EQ(h.obj("Canvas/ButtonBomb/Count").getComponent<Text>()->text, "3");
}

// A broken stored stock counts as empty and is replaced by the next change.
TEST(BonusStock, ANegativeOrTextStockReadsAsZeroAndIsRewrittenByTheNextUnit) {
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "negative");
        Harness h(gameAssets());
        ScriptedAds ads;
        if (asText)
            h.prefs().setString("ButtonFrequencyBalls", "lots");
        else
            h.prefs().setInt("ButtonFrequencyBalls", -4);
        ButtonBonus_Count::AdvertisingShowInt = 2;  // so that this empty button offers a video
        loadBonusLevel(h);
        EXPECT_EQ(labelOf(h, "ButtonFrequencyBalls"), "0");
        h.stepSeconds(1.1);
        EXPECT_FALSE(bonusButton(h, "ButtonFrequencyBalls").interactable);

        ads.ready.insert("rewardedVideo");
        ads.contentShowable["rewardedVideo"] = true;
        h.tap(bonusPath("ButtonFrequencyBalls") + "/AdOffer");
        h.step();
        ads.finish(ShowResult::Finished);
        h.step(2);
        EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls", -1), 1);
        EXPECT_EQ(labelOf(h, "ButtonFrequencyBalls"), "1");
    }
}

// Emptied stocks are counted over the run: a press that empties a stock
// offers a video on every second one (when a video is ready); a button made
// with an empty stock offers it on every third, ready or not.
TEST(BonusStock, TheAdvertOfferFollowsTheCountOfEmptiedStocks) {
    struct Case {
        int emptiedBefore;
        bool videoReady;
        bool offered;
    };
    for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{1, false, false}, Case{3, true, true}}) {
        SCOPED_TRACE("emptied before " + std::to_string(c.emptiedBefore) + (c.videoReady ? ", ready" : ""));
        Harness h(gameAssets());
        ScriptedAds ads;
        if (c.videoReady) ads.ready.insert("video");
        h.prefs().setInt("ButtonFrequencyBalls", 1);
        loadBonusLevel(h);
        ButtonBonus_Count::AdvertisingShowInt = c.emptiedBefore;
        h.stepSeconds(2.0);  // firing has begun and the button is usable
        h.tap(bonusPath("ButtonFrequencyBalls"));
        h.step();
        EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls", -1), 0);
        EXPECT_FALSE(bonusButton(h, "ButtonFrequencyBalls").interactable);
        EXPECT_EQ(ButtonBonus_Count::AdvertisingShowInt, c.emptiedBefore + 1);
        EXPECT_EQ(bonusChild(h, "ButtonFrequencyBalls", ButtonBonus_Count::kOfferChild).activeSelf(), c.offered);
    }

    Harness h(gameAssets());
    for (const char* key : kPanelKeys) h.prefs().setInt(key, 0);
    loadBonusLevel(h);
    // Seven empty buttons made in panel order: the third and the sixth offer.
    std::string offering;
    for (const char* key : kPanelKeys)
        if (bonusChild(h, key, ButtonBonus_Count::kOfferChild).activeSelf()) offering += std::string(key) + " ";
    EXPECT_EQ(offering, "ButtonDestructAllBoxes ButtonStopMovingObjects ");
}

TEST(BonusStock, OnlyAVideoWatchedToTheEndAddsOneUnit) {
    struct Case {
        ShowResult result;
        int stockAfter;
    };
    for (const Case c : {Case{ShowResult::Finished, 1}, Case{ShowResult::Skipped, 0}, Case{ShowResult::Failed, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.result));
        Harness h(gameAssets());
        ScriptedAds ads;
        ads.ready = {"video", "rewardedVideo"};
        ads.contentShowable["rewardedVideo"] = true;
        h.prefs().setInt("ButtonFrequencyBalls", 0);
        ButtonBonus_Count::AdvertisingShowInt = 2;  // this button's creation makes it 3: the offer shows
        loadBonusLevel(h);
        GameObject& offer = bonusChild(h, "ButtonFrequencyBalls", ButtonBonus_Count::kOfferChild);
        ASSERT_TRUE(offer.activeSelf());
        h.stepSeconds(0.5);
        h.tap(bonusPath("ButtonFrequencyBalls") + "/AdOffer");
        h.step();
        ASSERT_EQ(ads.shown, std::vector<std::string>{"rewardedVideo"});
        EXPECT_FALSE(offer.activeSelf());
        ads.finish(c.result);
        h.step(2);
        EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls", -1), c.stockAfter);
        GameObject& reward = bonusChild(h, "ButtonFrequencyBalls", ButtonBonus_Count::kRewardChild);
        EXPECT_EQ(reward.activeSelf(), c.stockAfter == 1);
        h.stepSeconds(3.1);
        EXPECT_FALSE(reward.activeSelf());
    }
}

TEST(BonusStock, WithNoVideoTheLoadingImageWaitsElevenSecondsThenNoConnectionShowsAndNothingIsAdded) {
    Harness h(gameAssets());
    ScriptedAds ads;  // never ready, no content
    h.prefs().setInt("ButtonFrequencyBalls", 0);
    ButtonBonus_Count::AdvertisingShowInt = 2;
    loadBonusLevel(h);
    h.tap(bonusPath("ButtonFrequencyBalls") + "/AdOffer");
    GameObject& loading = *ImagesControl::ImageLoadingAd.get();
    GameObject& noConnection = bonusChild(h, "ButtonFrequencyBalls", ButtonBonus_Count::kNoConnectionChild);
    h.stepSeconds(10.8);
    EXPECT_TRUE(loading.activeSelf());
    EXPECT_FALSE(noConnection.activeSelf());
    h.stepSeconds(0.4);
    EXPECT_FALSE(loading.activeSelf());
    EXPECT_TRUE(noConnection.activeSelf());
    EXPECT_TRUE(ads.shown.empty());
    h.stepSeconds(3.1);
    EXPECT_FALSE(noConnection.activeSelf());
    EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls", -1), 0);
}

// A tap on the offer before the video has loaded waits for it: one outcome
// per tap, the video once it is ready, or "No connection" when it never is,
// never both (and so never the message beside the reward).
TEST(BonusStock, ATapBeforeTheVideoLoadedEndsInTheVideoOrInNoConnectionNeverBoth) {
    struct Case {
        const char* name;
        bool becomesReady;  // two seconds after the level loads
        bool videoShown;
    };
    for (const Case c : {Case{"ready after 2 s", true, true}, Case{"never ready, content there", false, false}}) {
        SCOPED_TRACE(c.name);
        Harness h(gameAssets());
        ScriptedAds ads;
        ads.contentShowable["rewardedVideo"] = true;
        h.prefs().setInt("ButtonFrequencyBalls", 0);
        ButtonBonus_Count::AdvertisingShowInt = 2;
        loadBonusLevel(h);
        GameObject& noConnection = bonusChild(h, "ButtonFrequencyBalls", ButtonBonus_Count::kNoConnectionChild);
        GameObject& reward = bonusChild(h, "ButtonFrequencyBalls", ButtonBonus_Count::kRewardChild);
        h.stepSeconds(0.5);
        h.tap(bonusPath("ButtonFrequencyBalls") + "/AdOffer");
        bool messageSeen = false, bothSeen = false;
        for (double t = 0; t < 20.0; t += h.frameSeconds) {
            if (c.becomesReady && t >= 1.5) ads.ready.insert("rewardedVideo");
            h.step();
            if (!ads.shown.empty() && ads.isShowing()) ads.finish(ShowResult::Finished);
            messageSeen = messageSeen || noConnection.activeSelf();
            bothSeen = bothSeen || (noConnection.activeSelf() && reward.activeSelf());
        }
        EXPECT_EQ(ads.shown.size(), c.videoShown ? 1u : 0u);
        EXPECT_EQ(messageSeen, !c.videoShown);
        EXPECT_FALSE(bothSeen);
        EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls", -1), c.videoShown ? 1 : 0);
    }
}

// A press that starts a timed bonus blocks every bonus button in that very
// frame: a quick second tap on it, or on another timed bonus, spends nothing.
TEST(BonusStock, APressThatStartsATimedBonusBlocksEveryButtonAtOnce) {
    for (const char* key : {"ButtonLaser", "ButtonFrequencyBalls", "ButtonDestructAllBoxes"}) {
        SCOPED_TRACE(key);
        const char* other = std::string(key) == "ButtonLaser" ? "ButtonFrequencyBalls" : "ButtonLaser";
        Harness h(gameAssets());
        loadBonusLevel(h, 30);
        h.stepSeconds(2.0);
        ASSERT_TRUE(bonusButton(h, key).isInteractable());
        h.tap(bonusPath(key));
        EXPECT_EQ(h.prefs().getInt(key), 1);
        for (const char* k : kPanelKeys) EXPECT_FALSE(bonusButton(h, k).isInteractable()) << k;
        h.tap(bonusPath(key));
        h.tap(bonusPath(other));
        h.stepSeconds(1.5);
        EXPECT_EQ(h.prefs().getInt(key), 1) << "the double tap spent a second unit";
        EXPECT_EQ(h.prefs().getInt(other), 2);
    }
}

TEST(BonusStock, ATimedBonusBlocksEveryStockButtonUntilItsTimerEnds) {
    Harness h(gameAssets());
    loadBonusLevel(h, 30);
    h.stepSeconds(2.0);
    h.tap(bonusPath("ButtonFrequencyBalls"));
    // The press arms the timer; every button stays blocked while it runs.
    for (int i = 0; i < 200 && !TimerControl::TimerActive; ++i) h.step();
    ASSERT_TRUE(TimerControl::TimerActive);
    h.stepSeconds(1.01);
    for (const char* key : kPanelKeys) EXPECT_FALSE(bonusButton(h, key).interactable) << key;
    while (TimerControl::TimerActive) h.step();
    h.stepSeconds(1.05);
    for (const char* key : kPanelKeys) EXPECT_TRUE(bonusButton(h, key).interactable) << key;
}

TEST(BonusStock, ThePanelShowsOnlyAtTimeScaleOne) {
    // Pause and the camera's slow motion (which the camera itself ends at its next physics step).
    for (const float scale : {0.0f, 0.05f}) {
        SCOPED_TRACE(scale);
        Harness h(gameAssets());
        loadBonusLevel(h);
        GameObject& panel = h.obj(kPanel);
        h.stepSeconds(0.3);
        ASSERT_TRUE(panel.activeSelf());
        h.engine().setTimeScale(scale);
        // 0.1 s of real time, whatever the scale.
        for (int i = 0; i < 11; ++i) h.step();
        EXPECT_FALSE(panel.activeSelf());
        h.engine().setTimeScale(1.0f);
        for (int i = 0; i < 11; ++i) h.step();
        EXPECT_TRUE(panel.activeSelf());
    }
}


TEST(BonusStock, AnOwnedWalkingCannonShowsItsMarkAndGrowsByOnePerShowing) {
    Harness h(gameAssets());
    h.prefs().setInt("BuyCannonWallking", 1);
    loadBonusLevel(h);
    GameObject& count = bonusChild(h, "CannonWalkButton", 1);
    EXPECT_TRUE(count.getComponent<Text>()->hidden);
    EXPECT_TRUE(count.child(0)->activeSelf());
    EXPECT_EQ(h.prefs().getInt("CannonWalkButton"), 3);  // the fresh 2 and this showing
    EXPECT_FALSE(bonusChild(h, "ButtonLaser", 1).child(0)->activeSelf());
    // The panel hides at a pause and shows again: one more showing.
    h.stepSeconds(0.3);
    h.engine().setTimeScale(0.0f);
    h.stepSeconds(0.2);
    h.engine().setTimeScale(1.0f);
    h.stepSeconds(0.2);
    EXPECT_EQ(h.prefs().getInt("CannonWalkButton"), 4);
}


// In either level kind: the kind's panel and its launcher's countdown.
TEST(BonusStock, TheWheelButtonsShowTogetherWithTheBonusPanelOrABombCountdown) {
    struct Case {
        const char* panel;
        ClassWide<bool>& ownCountdown;
        ClassWide<bool>& otherCountdown;
    };
    for (const Case& c : {Case{"SetActiveBonusButtons", ShotBonus::StartBonusShot, ShotBonus_PhotoLevel::StartBonusShot},
                          Case{"SetActiveBonusButtons_PhotoLevel", ShotBonus_PhotoLevel::StartBonusShot,
                               ShotBonus::StartBonusShot}}) {
        SCOPED_TRACE(c.panel);
        Harness h(gameAssets());
        h.loadString(std::string(R"({"objects": [
            {"name": "Bonuses", "components": [{"type": ")") + c.panel + R"("}], "children": [{"name": "Panel"}]},
            {"name": "Wheels", "components": [{"type": "CannonWalkWheelButtonsControl"}],
             "children": [{"name": "Group", "active": false}, {"name": "Spare"}]}]})",
                     "wheels");
        h.stepSeconds(0.25);
        GameObject& group = *h.obj("Wheels").child(0);
        EXPECT_TRUE(group.activeSelf());
        h.engine().setTimeScale(0.0f);
        h.stepSeconds(0.25);
        EXPECT_FALSE(h.obj("Bonuses").child(0)->activeSelf());
        EXPECT_FALSE(group.activeSelf());
        // A bomb's countdown keeps them while the panel is hidden, the level kind's own launcher's only.
        c.otherCountdown = true;
        h.stepSeconds(0.25);
        EXPECT_FALSE(group.activeSelf());
        c.ownCountdown = true;
        h.stepSeconds(0.25);
        EXPECT_FALSE(h.obj("Bonuses").child(0)->activeSelf());
        EXPECT_TRUE(group.activeSelf());
    }
}

}  // namespace
}  // namespace cc::test
