// The banner and the advert window on real scenes: the banner waits for the
// service (and rests while the game is paused), then sits at the top centre;
// an advert opens the level's advert window, which holds the game and blocks
// the bonus buttons until it closes.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "bonuses/bonus_stock.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/house_ads.h"
#include "platform/ui/rect_transform.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Each test runs against one HouseAds that lives in the fixture and is registered as the current
// service by pointer. The results vector is also a member, so a test that plays several rounds has
// to clear it before each one.
class AdsScenes : public ::testing::Test {
public:
    Harness h{gameAssets()};
    HouseAds ads;
    std::vector<ShowResult> results;

    // The pointer is set in the constructor, before a test body loads its scene. The destructor
    // body clears it before the members are destroyed, so the global never points at a dead
    // HouseAds.
    AdsScenes() { setCurrentAds(&ads); }
    ~AdsScenes() override { setCurrentAds(nullptr); }
    float timeScale() { return h.engine().time().timeScale; }
};

TEST_F(AdsScenes, TheBannerShowsAtTheTopCentreOnceReadyAndWaitsOutAPause) {
    h.loadString(R"({"objects": [{"name": "Banner", "components": [{"type": "BannerAdsControl"}]}]})", "menu");
    ads.initialise("test-game", false);
    // One second is too short for the banner to load, so this stage separates "not loaded" from
    // the "loaded but paused" stage that follows.
    h.stepSeconds(1.0);
    EXPECT_FALSE(ads.isBannerShown()) << "not loaded yet";
    // With the time scale at zero the service still finishes loading, as isReady shows after three
    // more seconds, yet nothing appears. Loading therefore does not depend on game time, while
    // showing the banner does.
    h.engine().setTimeScale(0.0f);
    h.stepSeconds(3.0);
    EXPECT_TRUE(ads.isReady("banner"));
    EXPECT_FALSE(ads.isBannerShown()) << "the checks rest while the game is paused";
    h.engine().setTimeScale(1.0f);
    // Once time runs again the banner must be up within 0.51 seconds. The ASSERT stops the test
    // here because the lines below dereference bannerObject().
    h.stepSeconds(0.51);
    ASSERT_TRUE(ads.isBannerShown());

    h.step();
    const UiRect r = ads.bannerObject()->child(0)->getComponent<RectTransform>()->screenRect();
    const ScreenSize screen = h.device().screenSize();
    EXPECT_NEAR(r.center().x, screen.width / 2.0f, 0.5f) << "centred";
    // Screen y grows upwards, so the top edge is the largest y: on a screen 1080 high, max.y must
    // be within half a pixel of 1080.
    EXPECT_NEAR(r.max.y, static_cast<float>(screen.height), 0.5f) << "touching the top edge";
    EXPECT_LT(r.size().y, screen.height * 0.1f) << "a slim strip, not a cover";
}

// On the desktop the banner stays off a paused game and every window that stops it.
TEST_F(AdsScenes, TheBannerStepsAsideWhileAPauseOrAWindowHoldsTheLevel) {
    h.loadString(rigLevel(20), "1");
    ads.initialise("test-game", false);
    h.stepSeconds(3.0);
    ASSERT_TRUE(ads.isBannerShown());
    // The reference is kept across both rounds, so the banner has to be switched off and on again
    // as the same object, not destroyed and rebuilt.
    GameObject& banner = *ads.bannerObject();
    EXPECT_TRUE(banner.activeSelf());
    // Openers and closers are paired by index: the button at position i of this list is undone by
    // the one at position i of the next.
    const char* openers[] = {"StandardLevel/Canvas/ButtonsPanel/InGameButtons/PauseButton",
                             "StandardLevel/Canvas/ButtonsPanel/InGameButtons/MarketButton"};
    const char* closers[] = {"StandardLevel/Canvas/PauseMenu/ResumeButton",
                             "StandardLevel/Canvas/PurchaseBonusParentInGame/MarketWindow/Panel/Close"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(openers[i]);
        h.tap(std::string(openers[i]));
        h.step();
        EXPECT_FALSE(banner.activeSelf());
        h.tap(std::string(closers[i]));
        h.step();
        EXPECT_TRUE(banner.activeSelf());
    }
}

// The menus run on while a panel is open; the banner still leaves the top of the screen to it.
TEST_F(AdsScenes, TheBannerStepsAsideWhileAMenuPanelIsOpen) {
    // One way to open a panel and close it again. The panel path is checked for being active
    // before the banner is, so a tap that opened nothing cannot pass for a hidden banner.
    struct Case {
        const char* scene;
        const char* opener;  // null: the back key
        const char* panel;
        const char* closer;
    };
    const Case cases[] = {
        {"MainMenu", "Canvas/SettingsButton", "Canvas/Settings", "Canvas/Settings/Panel/CloseButton"},
        {"MainMenu", nullptr, "Canvas/ExitHolder/ExitQuestion", "Canvas/ExitHolder/ExitQuestion/Panel/Stay"},
        {"StandartLevels", "Canvas/MarketButton", "Canvas/BonusMarket/MarketWindow",
         "Canvas/BonusMarket/MarketWindow/Panel/Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        h.load(c.scene);
        ads.initialise("test-game", false);
        h.stepSeconds(3.0);
        ASSERT_TRUE(ads.isBannerShown());
        // The banner is fetched again in every round, after the scene load, instead of being kept
        // from the previous scene.
        GameObject& banner = *ads.bannerObject();
        EXPECT_TRUE(banner.activeSelf()) << "up over the menu itself";
        if (c.opener)
            h.tap(std::string(c.opener));
        else
            h.pressBack();
        h.step(2);
        ASSERT_TRUE(h.obj(c.panel).activeInHierarchy());
        EXPECT_FALSE(banner.activeSelf()) << "off the open panel";
        // Two more seconds with the panel still open catch a later periodic check that would bring
        // the banner back too early.
        h.stepSeconds(2.0);
        EXPECT_FALSE(banner.activeSelf()) << "for as long as it is open";
        h.tap(std::string(c.closer));
        h.step(2);
        EXPECT_TRUE(banner.activeSelf()) << "back once the panel closes";
    }
    // A panel destroyed while open, or a scene that goes with one open, leaves nothing holding the banner back.
    h.load("MainMenu");
    h.stepSeconds(3.0);
    h.tap(std::string("Canvas/SettingsButton"));
    h.step(2);
    // The panel is destroyed without its close button being used, so the banner has to come back
    // without any normal closing step.
    h.engine().destroy(&h.obj("Canvas/Settings"));
    h.step(2);
    EXPECT_TRUE(ads.bannerObject()->activeSelf()) << "after the open panel was destroyed";
    h.pressBack();
    h.step(2);
    // This must hold before the next load. Otherwise the scene would change with nothing open, and
    // the checks after it would prove nothing about a panel lost with its scene.
    ASSERT_TRUE(h.obj("Canvas/ExitHolder/ExitQuestion").activeInHierarchy());
    h.load("StandartLevels");
    h.stepSeconds(3.0);
    ASSERT_TRUE(ads.isBannerShown());
    EXPECT_TRUE(ads.bannerObject()->activeSelf());
}

TEST_F(AdsScenes, TheBannerNeverShowsWithoutAConnectionOrWithContentThatCannotPlay) {
    // Both modes are run through the same steps and must end the same way: no banner shown and no
    // banner object in the scene.
    for (HouseAdsMode mode : {HouseAdsMode::None, HouseAdsMode::Fail}) {
        SCOPED_TRACE(static_cast<int>(mode));
        HouseAds refusing(mode);
        setCurrentAds(&refusing);
        h.loadString(R"({"objects": [{"name": "Banner", "components": [{"type": "BannerAdsControl"}]}]})", "menu");
        refusing.initialise("test-game", false);
        // Ten seconds is well past the three that are enough for the banner in the other tests, so
        // a late appearance would be noticed.
        h.stepSeconds(10.0);
        EXPECT_FALSE(refusing.isBannerShown());
        EXPECT_EQ(h.engine().find("HouseBanner"), nullptr);
        // The order matters, since refusing dies at the end of this round: the scene that ran with
        // it is unloaded first, then the global pointer goes back to the fixture's own service.
        h.engine().unloadScene();
        setCurrentAds(&ads);
    }
}

TEST_F(AdsScenes, AnAdvertHoldsTheLevelAndClosingGivesItBackAtFullSpeed) {
    // Whether or not the game was paused when the advert began, it runs again afterwards.
    for (bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore);
        results.clear();
        h.loadString(rigLevel(20), "1");
        h.step();
        ads.initialise("test-game", false);
        // Gives the rewarded advert time to load before show is called, as the service has only
        // just been initialised.
        h.stepSeconds(2.5);
        GameObject& windows = h.obj("StandardLevel/Canvas/AdsWindows");
        // The window and its blocker are found by position, child 0 and child 1, so reordering
        // them in the scene breaks this test.
        GameObject& window = *windows.child(0);
        GameObject& blocker = *windows.child(1);
        GameObject& pauseButton = *ButtonsControl::ButtonsIngame.get()->child(0);
        // The starting state is asserted so that the opposite values seen during the advert are
        // known to be caused by it.
        ASSERT_TRUE(SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool.get());
        ASSERT_FALSE(window.activeSelf());

        if (pausedBefore) h.engine().setTimeScale(0.0f);
        ads.show("rewardedVideo", [this](ShowResult r) { results.push_back(r); });
        h.step();
        EXPECT_TRUE(window.activeSelf());
        EXPECT_EQ(timeScale(), 0.0f);
        EXPECT_FALSE(SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool.get()) << "panel refresh stopped";
        EXPECT_TRUE(blocker.activeSelf());
        EXPECT_FALSE(pauseButton.activeSelf());
        EXPECT_FALSE(CanvasControl::ApplicationPause.get());
        // The harness throws when the button cannot be tapped, which makes the exception the proof
        // that input is blocked.
        EXPECT_THROW(h.tap("StandardLevel/Canvas/ButtonsPanel/InGameButtons/MarketButton"), std::runtime_error)
            << "the advert covers every button of the level";

        h.stepSeconds(5.0);
        // Comparing the whole vector checks the outcome and also that the callback ran exactly
        // once.
        EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
        h.step();
        EXPECT_FALSE(window.activeSelf());
        // In the second round the scale was 0 before the advert and must still end at 1: the
        // earlier value is not restored.
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_TRUE(SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool.get());
        EXPECT_FALSE(blocker.activeSelf());
        EXPECT_TRUE(pauseButton.activeSelf());
        // ApplicationPause was false during the advert and becomes true only after the wait; 5.1
        // seconds is enough to pass the grace period.
        h.stepSeconds(5.1);
        EXPECT_TRUE(CanvasControl::ApplicationPause.get()) << "leaving the app pauses again after the grace period";
    }
}

TEST_F(AdsScenes, InAPhotoLevelTheAdvertHoldsThePhotoBonusPanelOnly) {
    h.loadString(R"({"objects": [
      {"name": "allBoxes_PhotoLevel", "components": [{"type": "BoxesCount"}], "children": [{"name": "photo"}]},
      {"name": "AdsWindowsPhoto", "children": [
        {"name": "Window", "active": false, "components": [{"type": "AdsWindowControl"}]},
        {"name": "Blocker", "active": false}]}]})", "3_Photo");
    h.step();
    // Both flags start true by hand, so the test can tell which one the window clears. The photo
    // flag must drop while the ordinary one stays untouched.
    SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool = true;
    SetActiveBonusButtons_PhotoLevel::SetActiveBonusButtonsUpdateBool = true;
    GameObject& window = *h.obj("AdsWindowsPhoto").child(0);
    // No advert is requested here. Activating the window object is enough to trigger the hold, and
    // deactivating it below releases it.
    window.setActive(true);
    h.step();
    EXPECT_FALSE(SetActiveBonusButtons_PhotoLevel::SetActiveBonusButtonsUpdateBool.get());
    EXPECT_TRUE(SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool.get());
    EXPECT_TRUE(h.obj("AdsWindowsPhoto").child(1)->activeSelf());
    window.setActive(false);
    h.step();
    EXPECT_TRUE(SetActiveBonusButtons_PhotoLevel::SetActiveBonusButtonsUpdateBool.get());
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(AdsScenes, AnAdvertThatCannotPlayNeverHoldsTheLevel) {
    for (HouseAdsMode mode : {HouseAdsMode::None, HouseAdsMode::Fail}) {
        SCOPED_TRACE(static_cast<int>(mode));
        results.clear();
        HouseAds refusing(mode);
        setCurrentAds(&refusing);
        h.loadString(rigLevel(20), "1");
        h.step();
        refusing.initialise("test-game", false);
        h.stepSeconds(2.5);
        refusing.show("rewardedVideo", [this](ShowResult r) { results.push_back(r); });
        h.stepSeconds(0.5);
        // A refused advert still answers its caller, exactly once and with Failed, so code waiting
        // for the result is not left hanging.
        EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
        EXPECT_FALSE(h.obj("StandardLevel/Canvas/AdsWindows").child(0)->activeSelf());
        EXPECT_EQ(timeScale(), 1.0f);
        setCurrentAds(&ads);
    }
}

}  // namespace
}  // namespace cc::test
