/*
 * Loads levels into a headless-style test harness, fires canvas triggers and checks what the HUD
 * objects look like some frames later. The triggers go through static members of
 * AnimatorCanvasControl, so a level is loaded and stepped before one is fired. Visibility is read
 * from what the player would notice: active objects, positions, scales and colours. Most checks
 * come in pairs, one that the effect shows and one that it has gone or still holds, so a clip that
 * does nothing fails as surely as one that sticks.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/object_path.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

// Two effects in one level: the lightning icon, which must hide itself again, and the ball
// counter's colour, which stays changed until a second trigger puts it back.
TEST(CanvasAnimation, TheRigsCanvasPlaysTheLightningAndTheLowBallCounter) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(1), "anim");
    h.step();
    GameObject* lightningPtr = h.obj("StandardLevel/Canvas/HudImages/BoxCounters").child(4);
    ASSERT_NE(lightningPtr, nullptr);
    GameObject& lightning = *lightningPtr;
    EXPECT_FALSE(lightning.activeSelf());
    AnimatorCanvasControl::MolniyaIconAnim();
    h.step(2);
    EXPECT_TRUE(lightning.activeSelf());
    // Runs on real time, so a paused game still shows it through.
    h.engine().setTimeScale(0);
    // The time scale is 0 here: a clip running on scaled time would stand still and leave the icon
    // active.
    h.stepSeconds(1.2);
    EXPECT_FALSE(lightning.activeSelf());
    h.engine().setTimeScale(1);

    Text* balls = h.obj("StandardLevel/Canvas/BallCounter/Counter/Balls").getComponent<Text>();
    ASSERT_NE(balls, nullptr);
    h.step();
    EXPECT_EQ(balls->color, glm::vec4(1, 1, 1, 1));
    AnimatorCanvasControl::AnimCanvas->setTrigger("ColorTextCountBalls");
    h.step(3);
    // Green starts at 1 in the white text, so a fall below 0.8 shows the tint without tying the
    // test to an exact red.
    EXPECT_LT(balls->color.g, 0.8f);  // reddened
    AnimatorCanvasControl::AnimCanvas->setTrigger("return");
    h.step(3);
    EXPECT_EQ(balls->color, glm::vec4(1, 1, 1, 1));
}

// Clearing a colour flashes the lightning icon where that colour's counter stood,
// also after an earlier counter has gone and shifted the icon's place among its
// siblings.
TEST(CanvasAnimation, TheLightningFlashesWhereEachClearedCounterStood) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(1, 1, 1), "anim");
    h.step();
    const std::string counters = "StandardLevel/Canvas/HudImages/BoxCounters";
    // Both rounds share one level, so Green is cleared when the Red counter has already left and
    // the siblings have moved up.
    for (const char* colour : {"Red", "Green"}) {
        SCOPED_TRACE(colour);
        auto* counterRect = h.obj(counters + "/" + colour + "Counter").getComponent<RectTransform>();
        ASSERT_NE(counterRect, nullptr);
        // Copied before the box is destroyed, because the counter is gone by the time the icon is
        // compared with it.
        const UiRect stood = counterRect->screenRect();
        GameObject& box = h.obj(std::string("StandardLevel/allBoxes/") + colour + "Boxes/" + colour + "Box/Box");
        h.engine().destroy(&box);
        h.step(3);
        GameObject* gone = h.obj(counters).findChild(std::string(colour) + "Counter");
        EXPECT_EQ(gone, nullptr) << "the cleared counter leaves the HUD";
        // Looked up by name in each round, as its index among the siblings changes when a counter
        // leaves.
        GameObject& lightning = h.obj(counters + "/Lightning");
        ASSERT_TRUE(lightning.activeInHierarchy());
        const UiRect icon = lightning.getComponent<RectTransform>()->screenRect();
        // Both hang from their top-left corner.
        EXPECT_NEAR(icon.min.x, stood.min.x, 0.5f);
        // max.y is the top edge. Right and bottom are not compared, so the icon and the counter
        // may differ in size.
        EXPECT_NEAR(icon.max.y, stood.max.y, 0.5f);
        // An active icon can still be transparent, so its alpha is checked as well.
        EXPECT_GT(lightning.getComponent<Graphic>()->color.a, 0.5f);
        h.stepSeconds(1.2);
        EXPECT_FALSE(lightning.activeSelf()) << "the flash ends";
    }
}

namespace {

// Axis 0 is x and 1 is y. The object must exist and carry a RectTransform, as the result is used
// without a check.
float anchoredOf(Harness& h, const std::string& path, int axis) {
    return h.obj(path).getComponent<RectTransform>()->anchoredPosition[axis];
}

}  // namespace

// Every canvas trigger the game fires shows something on the real rig's canvas,
// and what it shows goes away again (or holds, for the states that last).
TEST(CanvasAnimation, EveryCanvasTriggerPlaysAVisibleClip) {
    const std::string hud = "StandardLevel/Canvas/HudImages/";
    const std::string buttons = "StandardLevel/Canvas/ButtonsPanel/";
    // One trigger paired with one object it should move or show; a trigger with two visible parts,
    // such as FilmBands, takes a row for each.
    struct Case {
        const char* name;
        void (*fire)();
        std::string path;
        // What shows 0.25 s after the trigger, and whether it is gone 4 s later.
        std::function<bool(Harness&, const std::string&)> shown;
        bool endsByItself;
    };
    auto active = [](Harness& h, const std::string& p) { return h.engine().find(p) != nullptr; };
    // Strips the first path element, because the search starts at that object:
    // "StandardLevel/Canvas/X" becomes "Canvas/X". Scale 1 counts as rest, so 1.05 is shown and
    // 1.01 is not; a missing object is not shown.
    auto scaled = [](Harness& h, const std::string& p) {
        // Shown or not: the window around it may be closed.
        GameObject* o = findRelativeObject(h.obj("StandardLevel"), p.substr(p.find('/') + 1));
        return o && std::abs(o->transform().localScale().x - 1.0f) > 0.02f;
    };
    // A band rests at 0 off the screen and slides along one axis to show. The absolute value
    // accepts either direction, so opposite bands share a check.
    auto slidY = [](Harness& h, const std::string& p) { return std::abs(anchoredOf(h, p, 1)) > 40.0f; };
    auto slidX = [](Harness& h, const std::string& p) { return std::abs(anchoredOf(h, p, 0)) > 40.0f; };
    using A = AnimatorCanvasControl;
    const Case cases[] = {
        {"FilmBands", &A::FilmBands, hud + "FilmBands/Top", slidY, true},
        {"FilmBands", &A::FilmBands, hud + "FilmBands/Bottom", slidY, true},
        {"MirrorFilmBands", &A::MirrorFilmBands, hud + "FilmBands/Left", slidX, true},
        {"ElectricSetActive", &A::ElectricSetActive, hud + "FastFireBanner", active, false},
        {"ElectricSetActive_PhotoLevel", &A::ElectricSetActive_PhotoLevel, hud + "FastFireBanner", active, false},
        {"balls+", &A::Balls_Plus_Anim, hud + "BallsPlus", active, true},
        {"AnimCoinsIfPurchaseBonuses", &A::AnimCoinsIfPurchaseBonuses, hud + "CoinsBadge", active, true},
        {"ArrowsFinger", &A::ArrowsFinger, hud + "SwipeHint", active, true},
        {"LeftAndRightArrowFingers", &A::LeftAndRightArrowFingers, hud + "DriveHint", active, true},
        {"clock", &A::CameraAnimMove, hud + "ClockBadge", active, true},
        {"PlusBallsAnimIlLoose", &A::PlusBallsAnimIlLoose, buttons + "LoseWindow/Panel/ResumePanel/ResumeWindow", scaled,
         false},
        {"ActiveWinButtons", &A::ActiveWinButtons, buttons + "WinWindow/Panel/StarRow", scaled, true},
    };
    for (const Case& c : cases) {
        // The parentheses make a std::string first; adding the two character pointers from left to
        // right would not compile.
        SCOPED_TRACE(c.name + (" on " + c.path));
        // A fresh level for each row, so nothing an earlier trigger left on the canvas can pass
        // for this one's effect.
        Harness h(cc::test::gameAssets());
        h.loadString(cc::test::rigLevel(20), "anim");
        h.stepSeconds(5.0);  // past the level's opening view
        ASSERT_FALSE(c.shown(h, c.path)) << "shown before the trigger";
        c.fire();
        h.stepSeconds(0.25);
        EXPECT_TRUE(c.shown(h, c.path));
        h.stepSeconds(4.0);
        // The FilmBands rows must be back at rest by now, while FastFireBanner, with endsByItself
        // false, must still be up.
        EXPECT_EQ(c.shown(h, c.path), !c.endsByItself);
    }
    // The fast-fire banner goes when the count-down ends, in both level kinds.
    for (void (*end)() : {&A::ElectricSetActiveParent, &A::ElectricSetActiveParent_PhotoLevel}) {
        Harness h(cc::test::gameAssets());
        h.loadString(cc::test::rigLevel(20), "anim");
        h.step();
        // The plain trigger raises the banner in both rounds; only the one that ends it differs.
        A::ElectricSetActive();
        h.stepSeconds(0.5);
        ASSERT_TRUE(active(h, hud + "FastFireBanner"));
        end();
        h.stepSeconds(0.5);
        EXPECT_FALSE(active(h, hud + "FastFireBanner"));
    }
}

// Compares names alone, not parameter types. The list is kept by hand, so a trigger newly fired by
// the game has to be added here to be covered.
TEST(CanvasAnimation, TheCanvasControllerKnowsEveryTriggerTheGameFires) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(1), "anim");
    h.step();
    const auto& params = AnimatorCanvasControl::AnimCanvas->controller.controller->parameters;
    for (const char* name : {"clock", "ElectricSetActive", "ElectricSetActiveParent", "ElectricSetActive_PhotoLevel",
                             "ElectricSetActiveParent_PhotoLevel", "FilmBands", "MirrorFilmBands", "ArrowsFinger",
                             "LeftAndRightArrowFingers", "ActiveWinButtons", "PlusBallsAnimIlLoose",
                             "ColorTextCountBalls", "return", "MolniyaIconAnim", "balls+", "AnimCoinsIfPurchaseBonuses"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.name == name; }));
    }
}

// On a slow machine a long frame carries the slide-out past its end: the bands still leave
// the screen whole, clear of the colour counters and the pause button.
TEST(CanvasAnimation, TheFilmBandsLeaveTheScreenWholeAfterTheOpeningViewAtAnyFrameRate) {
    const std::string bands = "StandardLevel/Canvas/HudImages/FilmBands/";
    for (int fps : {8, 11, 20, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        Harness h(cc::test::gameAssets());
        // Set before the load, so the whole opening view plays at this rate: at 8 frames a second
        // each step is 0.125 s.
        h.frameSeconds = 1.0 / fps;
        h.load("2");
        h.stepSeconds(1.0);
        // Proves the band did come in; otherwise the zeros below would also hold for bands that
        // never moved.
        ASSERT_LT(anchoredOf(h, bands + "Top", 1), -40.0f) << "the opening view shows the bands";
        h.stepSeconds(7.0);
        EXPECT_NEAR(anchoredOf(h, bands + "Top", 1), 0.0f, 1e-3);
        EXPECT_NEAR(anchoredOf(h, bands + "Bottom", 1), 0.0f, 1e-3);
    }
}
