// The stock button and the present counter written once for both level
// kinds: each row in which the kinds differ, run with both, and each kind
// keeping its own class-wide fields.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "bonuses/bonus_stock.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/present_timer.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "prefs/prefs_test_support.h"
#include "presentation/canvas_control.h"
#include "support/harness.h"
#include "services/statistics_sending.h"
#include "support/recording_rest.h"
#include "support/scripted_ads.h"

namespace cc::test {
namespace {

// Drives the stock button and the present counter through scenes built from table rows, where each
// row names a component and the outcomes expected of it. The own and other references are swapped
// between the two rows, so a test can set both kinds' fields and see that just one has an effect.
// For the button, stockScene writes the level, loadWithOffer loads it with the advert offer
// showing, and tapOfferWithVideoReady scripts the adverts before loading and tapping. The counter
// has its own table and suite at the end.
struct StockKind {
    const char* component;
    // The property name under which the scene stores the game identifier; it differs between the
    // kinds.
    const char* gameIdField;
    ClassWide<bool>& ownTimerActive;
    ClassWide<bool>& otherTimerActive;
    ClassWide<int>& ownAdvertCount;
    ClassWide<int>& otherAdvertCount;
    // Checked 0.2 seconds to either side: for 11.0 the note must still be hidden at 10.8 and be
    // showing at 11.2.
    double noConnectionAfter;  // seconds from the tap on the offer while no video is ready
    bool noConnectionWithoutContent;
    bool armsPause;
    // Covers both the date fields filled at load and the record posted after a finished video.
    bool datesRewards;
    // Says which of two behaviours on the same button goes: the stock button itself when true,
    // ButtonBonusCount when false.
    bool ownedCannonRemovesItself;
};

// Failures name the kind rather than its bytes.
void PrintTo(const StockKind& k, std::ostream* os) { *os << k.component; }

const StockKind kStockKinds[] = {
    {"ButtonBonus_Count", "gameId2", TimerControl::TimerActive, TimerControl_PhotoLevel::TimerActive,
     ButtonBonus_Count::AdvertisingShowInt, ButtonBonus_Count_PhotoLevel::AdvertisingShowInt, 11.0, true, true,
     true, false},
    {"ButtonBonus_Count_PhotoLevel", "gameId", TimerControl_PhotoLevel::TimerActive, TimerControl::TimerActive,
     ButtonBonus_Count_PhotoLevel::AdvertisingShowInt, ButtonBonus_Count::AdvertisingShowInt, 10.0, false, false,
     false, true},
};

constexpr const char* kButton = "Canvas/ButtonLaser";

// One stock button with its five children; the offer's press asks for a video.
std::string stockScene(const StockKind& k, const std::string& name = "ButtonLaser", const std::string& extra = "") {
    const std::string rect = R"({"type": "RectTransform"})";
    auto note = [&](const char* n) {
        return std::string(R"({"name": ")") + n + R"(", "active": false, "components": [)" + rect + "]}";
    };
    // The order of the children matters, because tests reach them by index: child 1 is Count and
    // its child 0 is Owned. The extra text lands inside the component list, so it must start with
    // a comma.
    return std::string(R"({"objects": [{"name": "Canvas", "components": [)") + rect + R"(, {"type": "Canvas"}],
      "children": [{"name": ")" + name + R"(", "components": [)" + rect + R"(, {"type": "Image"}, {"type": "Button"},
          {"type": ")" + k.component + R"(", ")" + k.gameIdField + R"(": "the-game"})" + extra + R"(],
        "children": [{"name": "Caption", "components": [)" + rect + R"(]},
          {"name": "Count", "components": [)" + rect + R"(, {"type": "Text"}],
           "children": [{"name": "Owned", "active": false, "components": [)" + rect + R"(]}]},
          {"name": "AdOffer", "active": false, "components": [)" + rect + R"(, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "..", "component": ")" + k.component + R"(",
                                           "op": "CountButtonPlus"}]}]},
          )" + note("NoConnection") + ", " + note("Reward") + R"(]}]}]})";
}

// Loads the button with an empty stock whose creation shows the offer.
void loadWithOffer(Harness& h, const StockKind& k) {
    // The stock and the advert count are set before the load because the button acts on them as it
    // is created.
    h.prefs().setInt("ButtonLaser", 0);
    k.ownAdvertCount = 2;
    h.loadString(stockScene(k));
    h.step();
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(h.obj(kButton).child(BonusStockButton::kOfferChild)->activeSelf());
}

// The offer tapped while a rewarded video is ready, its content showable or not.
void tapOfferWithVideoReady(Harness& h, ScriptedAds& ads, const StockKind& k, bool showable) {
    // The advert answers are scripted before the tap, since the tap is what asks for a video.
    ads.ready.insert("rewardedVideo");
    ads.contentShowable["rewardedVideo"] = showable;
    loadWithOffer(h, k);
    h.tap(std::string(kButton) + "/AdOffer");
}

class StockButtonKinds : public ::testing::TestWithParam<StockKind> {};

TEST_P(StockButtonKinds, TheAdvertServiceGetsTheGameIdentifierOfItsKindsField) {
    const StockKind& k = GetParam();
    Harness h(gameAssets());
    ScriptedAds ads;
    h.loadString(stockScene(k));
    h.step();
    // The scene writes the identifier only under the kind's own field name, so it arrives only if
    // the component reads that field.
    EXPECT_EQ(ads.gameId, "the-game");
    EXPECT_FALSE(ads.testMode);
}

TEST_P(StockButtonKinds, OnlyItsOwnKindsBonusTimerIsClearedAtCreationAndBlocksIt) {
    const StockKind& k = GetParam();
    Harness h(gameAssets());
    // Both timers are set before the load, so the checks after it show which one creation clears.
    k.ownTimerActive = true;
    k.otherTimerActive = true;
    h.prefs().setInt("ButtonLaser", 0);
    h.loadString(stockScene(k));
    h.step();
    EXPECT_FALSE(k.ownTimerActive.get()) << "a timed bonus carried over from an earlier level";
    EXPECT_TRUE(k.otherTimerActive.get());
    EXPECT_EQ(k.ownAdvertCount.get(), 1) << "the empty stock counts for its own kind";
    EXPECT_EQ(k.otherAdvertCount.get(), 0);

    // The other kind's timer is still true here, so a usable button proves that it is ignored. The
    // stock of 2 rules out an empty stock as the reason for blocking once the own timer is set.
    h.prefs().setInt("ButtonLaser", 2);
    h.stepSeconds(1.05);
    Button& button = *h.obj(kButton).getComponent<Button>();
    EXPECT_TRUE(button.interactable) << "blocked by the other kind's timer";
    k.ownTimerActive = true;
    h.stepSeconds(1.05);
    EXPECT_FALSE(button.interactable) << "usable while its own kind's timed bonus runs";
}

TEST_P(StockButtonKinds, WithNoVideoTheOfferWaitsItsKindsTimeBeforeNoConnection) {
    const StockKind& k = GetParam();
    Harness h(gameAssets());
    ScriptedAds ads;
    loadWithOffer(h, k);
    h.tap(std::string(kButton) + "/AdOffer");
    GameObject& noConnection = *h.obj(kButton).child(BonusStockButton::kNoConnectionChild);
    // No video was marked ready, so the tap starts the wait that is measured here.
    h.stepSeconds(k.noConnectionAfter - 0.2);
    EXPECT_FALSE(noConnection.activeSelf());
    h.stepSeconds(0.4);
    EXPECT_TRUE(noConnection.activeSelf());
    EXPECT_TRUE(ads.shown.empty());
}

TEST_P(StockButtonKinds, AReadyVideoWithoutShowableContentShowsNoConnectionOnlyWhereItsKindSaysSo) {
    const StockKind& k = GetParam();
    Harness h(gameAssets());
    ScriptedAds ads;
    tapOfferWithVideoReady(h, ads, k, false);
    h.step(2);
    EXPECT_EQ(h.obj(kButton).child(BonusStockButton::kNoConnectionChild)->activeSelf(),
              k.noConnectionWithoutContent);
    // Holds for both kinds: whether or not the note appears, no video is played.
    EXPECT_TRUE(ads.shown.empty());
}

TEST_P(StockButtonKinds, TheSystemPauseIsLetGoForTheVideoAndArmedAfterTheRewardOnlyWhereItsKindSaysSo) {
    const StockKind& k = GetParam();
    Harness h(gameAssets());
    ScriptedAds ads;
    CanvasControl::ApplicationPause = true;
    tapOfferWithVideoReady(h, ads, k, true);
    h.step();
    ASSERT_EQ(ads.shown.size(), 1u);
    // The flag was true before the tap. The standard kind has cleared it by the time the video
    // shows, and the photo kind leaves it true.
    EXPECT_EQ(CanvasControl::ApplicationPause.get(), !k.armsPause);
    // Puts both kinds at the same starting point, so a true value at the end can only have been
    // set after the video.
    CanvasControl::ApplicationPause = false;
    ads.finish(ShowResult::Finished);
    h.step(2);
    // The stock began at 0, so the finished video has added one.
    EXPECT_EQ(h.prefs().getInt("ButtonLaser"), 1);
    h.stepSeconds(3.1);
    EXPECT_EQ(CanvasControl::ApplicationPause.get(), k.armsPause);
}

TEST_P(StockButtonKinds, OnlyTheStandardKindKeepsTheRewardRecordsDates) {
    const StockKind& k = GetParam();
    Harness h(gameAssets());
    h.prefs().setString("FirstVisitUser", "01_02_2026");
    h.loadString(stockScene(k));
    auto* stock = h.obj(kButton).getComponent<BonusStockButton>();
    // There is no step between the load and this check, so the date fields must be filled during
    // the load itself.
    EXPECT_EQ(stock->FirstVisitDate, k.datesRewards ? "01_02_2026" : "");
    EXPECT_EQ(stock->date.empty(), !k.datesRewards);
}

TEST_P(StockButtonKinds, AFinishedVideoPostsARewardRecordOnlyWhereItsKindSaysSo) {
    const StockKind& k = GetParam();
    Harness h(gameAssets());
    ScriptedAds ads;
    RecordingRest rest;
    StatisticsSetting::RootFromCommandLine = "http://127.0.0.1:9/db/";
    h.prefs().setString("UniqueUserNumber", "31");
    tapOfferWithVideoReady(h, ads, k, true);
    h.step();
    ads.finish(ShowResult::Skipped);
    h.step(2);
    // The list is still empty after the skipped video, so the single post counted later belongs to
    // the finished one.
    EXPECT_TRUE(rest.posts.empty()) << "a skipped video earns no record";
    // Loads the scene afresh with the stock back at 0 and the advert count at 2, so the second
    // offer starts out just as the first did.
    tapOfferWithVideoReady(h, ads, k, true);
    h.step();
    ads.finish(ShowResult::Finished);
    h.step(2);
    // The kind without records ends here, before the code below indexes the first post.
    if (!k.datesRewards) {
        EXPECT_TRUE(rest.posts.empty());
        return;
    }
    ASSERT_EQ(rest.posts.size(), 1u);
    EXPECT_EQ(rest.posts[0].body["AdsType"], "rewardedVideoFinish");
    // The space and the bar are percent-encoded as %20 and %7C, so user number 31 gives "UserID |
    // 31" in its encoded form.
    EXPECT_NE(rest.posts[0].address.find("UserID%20%7C%2031.json"), std::string::npos) << rest.posts[0].address;
}

TEST_P(StockButtonKinds, AnOwnedWalkingCannonDropsTheBehaviourItsKindSays) {
    const StockKind& k = GetParam();
    Harness h(gameAssets());
    h.prefs().setInt("BuyCannonWallking", 1);
    // Puts ButtonBonusCount beside the stock button on one object, so the test can see which of
    // the two is left.
    h.loadString(stockScene(k, "CannonWalkButton", R"(, {"type": "ButtonBonusCount"})"));
    h.step(2);
    GameObject& button = h.obj("Canvas/CannonWalkButton");
    EXPECT_TRUE(button.child(1)->child(0)->activeSelf()) << "the owned mark";
    EXPECT_EQ(h.prefs().getInt("CannonWalkButton"), 3);
    // The lookup uses the shared type BonusStockButton, so one line serves both kinds. This check
    // and the next expect exactly one of the two behaviours to remain.
    EXPECT_EQ(button.getComponent<BonusStockButton>() == nullptr, k.ownedCannonRemovesItself);
    EXPECT_EQ(button.getComponent<ButtonBonusCount>() == nullptr, !k.ownedCannonRemovesItself);
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, StockButtonKinds, ::testing::ValuesIn(kStockKinds),
                         [](const auto& info) { return std::string(info.param.component); });

// One row for each present counter, with the flag that should make it pay, the other kind's flag
// that should not, and whether paying writes to the log.
struct CounterKind {
    const char* component;
    ClassWide<bool>& ownPresent;
    ClassWide<bool>& otherPresent;
    bool logs;
};

// Failures name the kind rather than its bytes.
void PrintTo(const CounterKind& k, std::ostream* os) { *os << k.component; }

const CounterKind kCounterKinds[] = {
    {"GetCountBonusButtons", BonusTimer::AbsenceOfThePlayerBool, BonusTimerPhotoLevel::AbsenceOfThePlayerBool, true},
    {"GetCountBonusButtons_PhotoLevel", BonusTimerPhotoLevel::AbsenceOfThePlayerBool,
     BonusTimer::AbsenceOfThePlayerBool, false},
};

class PresentCounterKinds : public ::testing::TestWithParam<CounterKind> {};

TEST_P(PresentCounterKinds, ItPaysOnItsOwnKindsPresentOnceAndLogsWhereItsKindSaysSo) {
    const CounterKind& k = GetParam();
    Harness h(gameAssets());
    // Created before the scene loads, so it is in place for whatever the counter logs.
    LogCapture log;
    h.prefs().setInt("ButtonLaser", 1);
    h.loadString(std::string(R"({"objects": [{"name": "ButtonLaser", "components": [{"type": ")") + k.component +
                 R"("}], "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
    // Only the other kind's flag is raised at first, and the stock must still be 1 after 2.1
    // seconds.
    k.otherPresent = true;
    h.stepSeconds(2.1);
    EXPECT_EQ(h.prefs().getInt("ButtonLaser"), 1) << "paid on the other kind's present";
    k.ownPresent = true;
    h.stepSeconds(3.1);
    // One payment of 3 takes the stock from 1 to 4; a second within the 3.1 seconds would make it
    // 7.
    EXPECT_EQ(h.prefs().getInt("ButtonLaser"), 4);
    EXPECT_EQ(h.obj("ButtonLaser/Label").getComponent<Text>()->text, "+3");
    EXPECT_EQ(log.contains("Bonus Plus"), k.logs);
}

// The component name becomes part of the test name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothLevelKinds, PresentCounterKinds, ::testing::ValuesIn(kCounterKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
