// The present in the real level menu: the countdown as the store keeps it
// across scene loads, readiness, taking the present (3 of each kind, once
// per scene load) and the captions in both languages.
#include <gtest/gtest.h>

#include <string>

#include "bonuses/present_timer.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "support/harness.h"

namespace cc::test {
namespace {

constexpr const char* kPresent = "Canvas/Present";

std::string caption(Harness& h) { return h.obj(kPresent).child(1)->getComponent<Text>()->text; }

// A menu whose present counts from 1 minute and 3 seconds, 3 seconds a minute step.
std::string shortPresentMenu() {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "Present", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "BonusTimer", "secondsInInspector": 3, "minutesInInspector": 1}],
          "children": [{"name": "Icon", "components": [{"type": "RectTransform"}]},
                       {"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                       {"name": "Seconds", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                       {"name": "Minutes", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})";
}

TEST(Present, TheCountdownGoesOnFromWhatTheStoreKeptAndBecomesReady) {
    Harness h(gameAssets());
    h.loadString(shortPresentMenu(), BonusTimer::kMenuScene);
    h.step();
    h.stepSeconds(1.0);
    EXPECT_EQ(h.prefs().getInt("seconds", -9), 2);
    EXPECT_EQ(h.obj("Canvas/Present/Seconds").getComponent<Text>()->text, "02") << "two digits, as a clock shows them";
    EXPECT_EQ(h.obj("Canvas/Present/Minutes").getComponent<Text>()->text, "1");

    // Another load (or run) starts from the stored 2 s, not from the scene's 3.
    h.loadString(shortPresentMenu(), BonusTimer::kMenuScene);
    h.step();
    h.stepSeconds(1.0);
    EXPECT_EQ(h.prefs().getInt("seconds", -9), 1);
    h.stepSeconds(1.0);  // 0: a minute step begins with the scene's seconds
    EXPECT_EQ(h.prefs().getInt("seconds", -9), 3);
    h.stepSeconds(1.0);
    EXPECT_EQ(h.prefs().getInt("minutes", -9), 0);
    // 3 + 1 more seconds for the last minute step.
    h.stepSeconds(4.0);
    EXPECT_EQ(h.prefs().getInt("minutes", -9), -1);
    h.stepSeconds(2.1);
    EXPECT_EQ(caption(h), "GET PRESENTS!");
    EXPECT_EQ(h.prefs().getInt("Present", -9), 0);
    EXPECT_FALSE(h.obj("Canvas/Present").child(2)->activeSelf());
    EXPECT_TRUE(h.obj("Canvas/Present").getComponent<Image>()->raycastTarget);
}

TEST(Present, TakingItAddsThreeOfEachKindOncePerSceneLoad) {
    Harness h(gameAssets());
    h.prefs().setInt("ButtonFrequencyBalls", 1);
    h.prefs().setInt("minutes", -1);
    h.prefs().setInt("Present", 0);
    h.load("StandartLevels");
    h.stepSeconds(2.1);  // ready at once: the start runs the readiness check
    ASSERT_EQ(caption(h), "GET PRESENTS!");
    h.tap(kPresent);
    h.stepSeconds(1.1);
    EXPECT_EQ(caption(h), "GIFT RECEIVED!");
    EXPECT_TRUE(h.obj("Canvas/PresentPanel").activeSelf());
    EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls"), 4);
    // A kind never stocked yet gets three on top of the two its first level would start with.
    EXPECT_EQ(h.prefs().getInt("ButtonLaser"), 5);
    EXPECT_EQ(h.prefs().getInt("Present"), 1);
    EXPECT_EQ(h.prefs().getInt("minutes"), 59);
    EXPECT_EQ(h.obj("Canvas/BonusStock/ButtonLaser/ButtonLaser").child(0)->getComponent<Text>()->text, "+3");
    // The flag stays set, but each counter paid once.
    h.stepSeconds(3.0);
    EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls"), 4);
    // Not ready any more: the image takes no taps.
    EXPECT_FALSE(h.obj(kPresent).getComponent<Image>()->raycastTarget);
}

// Switching away from the game and back (focus lost, minimised) in the menu
// must not wind the present back: a ready one stays ready and can be taken, a
// countdown half-way goes on from where it was, also in the next scene load.
TEST(Present, AFocusChangeInTheMenuLeavesAReadyPresentReady) {
    Harness h(gameAssets());
    h.prefs().setInt("ButtonLaser", 1);
    h.prefs().setInt("minutes", -1);
    h.prefs().setInt("Present", 0);
    h.load("StandartLevels");
    h.stepSeconds(2.1);
    ASSERT_EQ(caption(h), "GET PRESENTS!");
    h.appPause(true);
    h.stepSeconds(3.0);
    h.appPause(false);
    h.stepSeconds(1.0);
    EXPECT_LT(h.prefs().getInt("minutes", 99), 0);
    EXPECT_EQ(h.prefs().getInt("Present", -9), 0);
    // Back in the menu later, the present is still there to take.
    h.load("StandartLevels");
    h.stepSeconds(2.1);
    ASSERT_EQ(caption(h), "GET PRESENTS!");
    h.tap(kPresent);
    h.stepSeconds(1.1);
    EXPECT_EQ(caption(h), "GIFT RECEIVED!");
    EXPECT_EQ(h.prefs().getInt("ButtonLaser"), 4);
}

TEST(Present, AFocusChangeInTheMenuLeavesACountdownHalfWayWhereItWas) {
    Harness h(gameAssets());
    h.prefs().setInt("minutes", 30);
    h.prefs().setInt("seconds", 20);
    h.load("StandartLevels");
    h.stepSeconds(2.05);
    ASSERT_EQ(h.prefs().getInt("seconds", -9), 18);
    h.appPause(true);
    // The game runs on behind another window: the present counts on.
    h.stepSeconds(3.0);
    h.appPause(false);
    EXPECT_EQ(h.prefs().getInt("seconds", -9), 15);
    EXPECT_EQ(h.prefs().getInt("minutes", -9), 30);
    h.load("StandartLevels");
    h.stepSeconds(1.05);
    EXPECT_EQ(h.prefs().getInt("seconds", -9), 14);
    EXPECT_EQ(h.prefs().getInt("minutes", -9), 30);
    EXPECT_EQ(h.obj("Canvas/Present/Minutes").getComponent<Text>()->text, "30");
}

TEST(Present, TheCaptionsFollowTheSystemLanguage) {
    struct Case {
        const char* language;
        const char* ready;
        const char* taken;
    };
    for (const Case c : {Case{"Russian", "ПОЛУЧИ ПОДАРОК!", "ПОДАРОК ПОЛУЧЕН!"},
                         Case{"English", "GET PRESENTS!", "GIFT RECEIVED!"},
                         Case{"German", "GET PRESENTS!", "GIFT RECEIVED!"}}) {
        SCOPED_TRACE(c.language);
        Harness h(gameAssets());
        h.device().setSystemLanguage(c.language);
        h.prefs().setInt("minutes", -1);
        h.prefs().setInt("Present", 0);
        h.load("StandartLevels");
        h.stepSeconds(1.1);
        EXPECT_EQ(caption(h), c.ready);
        h.tap(kPresent);
        h.step();
        EXPECT_EQ(caption(h), c.taken);
    }
}

}  // namespace
}  // namespace cc::test
