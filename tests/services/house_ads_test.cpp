// The desktop's house adverts: readiness after the load delay, the three
// modes, the 5 s countdown on real time, the close button, and results that
// always come later and exactly once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/house_ads.h"
#include "platform/services/house_advert_view.h"
#include "platform/ui/text.h"
#include "support/harness.h"

namespace cc::test {
namespace {

class HouseAdsTest : public ::testing::Test {
public:
    Harness h{gameAssets()};
    // Optional so that each test, or each pass of a loop, can build a fresh service in the mode it
    // needs.
    std::optional<HouseAds> ads;
    std::vector<ShowResult> results;

    // Replaces any earlier service in the same storage, then makes it current before a scene
    // loads. The load delay starts with initialise, so the tests count their seconds from the
    // return of this method.
    void start(HouseAdsMode mode) {
        ads.emplace(mode);
        setCurrentAds(&*ads);
        h.loadString(R"({"objects": []})", "empty");
        ads->initialise("test-game", false);
    }
    // Runs before the members are destroyed, so the current pointer never outlives the service.
    void TearDown() override { setCurrentAds(nullptr); }
    void show(const std::string& placement = "rewardedVideo") {
        ads->show(placement, [this](ShowResult r) { results.push_back(r); });
    }
    // Reads the text from the advert's second child. Call it only while an advert is up, as the
    // object is dereferenced unchecked.
    std::string countdown() {
        return ads->advertObject()->child(1)->getComponent<Text>()->getText();
    }
};

TEST_F(HouseAdsTest, EachModeLoadsShowsOrRefusesAsItSays) {
    struct Case {
        HouseAdsMode mode;
        bool readyAfterLoad;
        std::optional<bool> showable;  // nothing: no content at all
        bool plays;
    };
    // House has content that plays, None has no content at all, and Fail reports ready but its
    // content refuses to show.
    const Case cases[] = {
        {HouseAdsMode::House, true, true, true},
        {HouseAdsMode::None, false, std::nullopt, false},
        {HouseAdsMode::Fail, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        results.clear();
        start(c.mode);
        // 1.9 s and then 2.1 s enclose the 2 s load delay from both sides.
        h.stepSeconds(1.9);
        EXPECT_FALSE(ads->isReady("rewardedVideo")) << "still loading";
        h.stepSeconds(0.2);
        EXPECT_EQ(ads->isReady("rewardedVideo"), c.readyAfterLoad);
        EXPECT_EQ(ads->isReady("video"), c.readyAfterLoad);
        EXPECT_FALSE(ads->isReady("interstitial")) << "an unknown placement never loads";
        auto content = ads->content("rewardedVideo");
        // Asserted, so that the expected value is dereferenced below only when it exists.
        ASSERT_EQ(content.has_value(), c.showable.has_value());
        if (content) {
            EXPECT_EQ(content->showable, *c.showable);
        }

        show();
        EXPECT_TRUE(results.empty()) << "the result never comes from inside show()";
        // A playing advert is on the screen as soon as show() returns, before any frame has
        // passed.
        EXPECT_EQ(ads->advertObject() != nullptr, c.plays);
        // One frame delivers a refusal, while a playing advert has nothing to report yet.
        h.step();
        const std::vector<ShowResult> expected =
            c.plays ? std::vector<ShowResult>{} : std::vector<ShowResult>{ShowResult::Failed};
        EXPECT_EQ(results, expected);
        // Takes a playing advert away before the next pass replaces its service.
        h.engine().unloadScene();
    }
}

TEST_F(HouseAdsTest, NothingIsReadyBeforeTheServiceIsInitialised) {
    // Set up by hand, because start() would initialise the service.
    ads.emplace(HouseAdsMode::House);
    setCurrentAds(&*ads);
    h.loadString(R"({"objects": []})", "empty");
    h.stepSeconds(5);
    EXPECT_FALSE(ads->isReady("rewardedVideo"));
    EXPECT_FALSE(ads->content("rewardedVideo").has_value());
    // Asking too early is still answered, with one Failed on the next frame.
    show();
    h.step();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(HouseAdsTest, CountsDownFiveRealSecondsWhileTheGameStandsStillThenFinishes) {
    start(HouseAdsMode::House);
    h.stepSeconds(2.0);
    show();
    // With game time stopped, a countdown that followed it would stay at 5.
    h.engine().setTimeScale(0.0f);
    h.step();
    EXPECT_EQ(countdown(), "5");
    EXPECT_TRUE(ads->isShowing());
    EXPECT_FALSE(ads->isReady("rewardedVideo")) << "one advert at a time";
    // The number is rounded up: about 2.5 s remain, shown as 3. After 2.4 s more less than 0.1 s
    // remains, shown as 1.
    h.stepSeconds(2.5);
    EXPECT_EQ(countdown(), "3");
    h.stepSeconds(2.4);
    EXPECT_EQ(countdown(), "1");
    EXPECT_TRUE(results.empty());
    h.stepSeconds(0.1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_FALSE(ads->isShowing());
    // The result is out already; the object itself needs another frame to go.
    h.step();
    EXPECT_EQ(h.engine().find("HouseAdvert"), nullptr) << "the advert leaves the screen";
    EXPECT_FALSE(ads->isReady("rewardedVideo")) << "the next one loads first";
    // The load delay starts again when an advert ends, so a placement that was used needs 2 s
    // more.
    h.stepSeconds(2.0);
    EXPECT_TRUE(ads->isReady("rewardedVideo"));
    h.stepSeconds(10);
    EXPECT_EQ(results.size(), 1u) << "exactly one result per show";
}

TEST_F(HouseAdsTest, TheCloseButtonSkipsTheAdvert) {
    start(HouseAdsMode::House);
    h.stepSeconds(2.0);
    show("video");
    h.stepSeconds(1.0);
    h.tap("HouseAdvert/CloseButton");
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_EQ(h.engine().find("HouseAdvert"), nullptr);
    // About 4 s of countdown were left at the tap; 6 s would bring out a late Finished.
    h.stepSeconds(6);
    EXPECT_EQ(results.size(), 1u) << "a skipped advert does not finish later";
}

TEST_F(HouseAdsTest, PromosTakeTurnsAndAResultMayAskForTheNextAdvert) {
    start(HouseAdsMode::House);
    h.stepSeconds(2.0);
    std::vector<int> promos;
    int shows = 0;
    // A named std::function, because the callback passes itself to the next show(). It captures
    // locals by reference, which holds as long as the results arrive within this test.
    std::function<void(ShowResult)> again = [&](ShowResult r) {
        results.push_back(r);
        // The first result makes shows 1 and asks for the second advert, the second makes it 2 and
        // asks for the third, and the third makes it 3 and stops.
        if (++shows < 3) ads->show("video", again);  // "video" has been loading all along
    };
    ads->show("rewardedVideo", again);
    promos.push_back(ads->advertObject()->getComponent<HouseAdvertView>()->promoShown());
    h.stepSeconds(5.0);
    // The first advert's callback started this one within the same 5 s. Asserted, as the advert
    // object is read next.
    ASSERT_TRUE(ads->isShowing()) << "the video placement was ready when the first advert ended";
    promos.push_back(ads->advertObject()->getComponent<HouseAdvertView>()->promoShown());
    h.stepSeconds(5.0);
    h.step();  // the refusal arrives a frame after it was asked for
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Finished, ShowResult::Failed}))
        << "the third asked while nothing had loaded again";
    EXPECT_NE(promos[0], promos[1]);
}

TEST_F(HouseAdsTest, AnAdvertWhoseSceneUnloadsCountsAsSkipped) {
    start(HouseAdsMode::House);
    h.stepSeconds(2.0);
    show();
    h.step();
    h.engine().unloadScene();
    // The service notices on its next frame that its advert went with the scene, and reports it
    // then.
    h.step();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_FALSE(ads->isShowing());
}

TEST_F(HouseAdsTest, CaptionsSpeakTheDevicesLanguage) {
    for (const char* language : {"English", "Russian"}) {
        SCOPED_TRACE(language);
        // Set before the advert is built, so that its captions can follow this language.
        h.device().setSystemLanguage(language);
        start(HouseAdsMode::House);
        h.stepSeconds(2.0);
        show();
        GameObject& advert = *ads->advertObject();
        const int promo = advert.getComponent<HouseAdvertView>()->promoShown();
        // The advert's first child holds the promos by index, and each promo's second child is its
        // caption.
        GameObject& caption = *advert.child(0)->child(static_cast<size_t>(promo))->child(1);
        GameObject& tag = *advert.child(3);
        const bool russian = std::string(language) == "Russian";
        // Caption and tag each hold an English child, then a Russian one, and exactly one of the
        // two may be active.
        for (GameObject* pair : {&caption, &tag}) {
            EXPECT_EQ(pair->child(0)->activeSelf(), !russian) << pair->name();
            EXPECT_EQ(pair->child(1)->activeSelf(), russian) << pair->name();
        }
        EXPECT_EQ(tag.child(russian ? 1 : 0)->getComponent<Text>()->getText(), russian ? "Реклама" : "Advert");
        h.engine().unloadScene();
    }
}

TEST(HouseAdsModes, NamesOnTheCommandLine) {
    EXPECT_EQ(houseAdsModeFromName("house"), HouseAdsMode::House);
    EXPECT_EQ(houseAdsModeFromName("none"), HouseAdsMode::None);
    EXPECT_EQ(houseAdsModeFromName("fail"), HouseAdsMode::Fail);
    // Names are matched with their case; an unknown one gives no mode rather than a default.
    EXPECT_EQ(houseAdsModeFromName("House"), std::nullopt);
}

}  // namespace
}  // namespace cc::test
