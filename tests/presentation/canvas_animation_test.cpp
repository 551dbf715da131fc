#include <string>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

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
    h.stepSeconds(1.2);
    EXPECT_FALSE(lightning.activeSelf());
    h.engine().setTimeScale(1);

    Text* balls = h.obj("StandardLevel/Canvas/BallCounter/Counter/Balls").getComponent<Text>();
    ASSERT_NE(balls, nullptr);
    h.step();
    EXPECT_EQ(balls->color, glm::vec4(1, 1, 1, 1));
    AnimatorCanvasControl::AnimCanvas->setTrigger("ColorTextCountBalls");
    h.step(3);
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
    for (const char* colour : {"Red", "Green"}) {
        SCOPED_TRACE(colour);
        auto* counterRect = h.obj(counters + "/" + colour + "Counter").getComponent<RectTransform>();
        ASSERT_NE(counterRect, nullptr);
        const UiRect stood = counterRect->screenRect();
        GameObject& box = h.obj(std::string("StandardLevel/allBoxes/") + colour + "Boxes/" + colour + "Box/Box");
        h.engine().destroy(&box);
        h.step(3);
        GameObject* gone = h.obj(counters).findChild(std::string(colour) + "Counter");
        EXPECT_EQ(gone, nullptr) << "the cleared counter leaves the HUD";
        GameObject& lightning = h.obj(counters + "/Lightning");
        ASSERT_TRUE(lightning.activeInHierarchy());
        const UiRect icon = lightning.getComponent<RectTransform>()->screenRect();
        // Both hang from their top-left corner.
        EXPECT_NEAR(icon.min.x, stood.min.x, 0.5f);
        EXPECT_NEAR(icon.max.y, stood.max.y, 0.5f);
        EXPECT_GT(lightning.getComponent<Graphic>()->color.a, 0.5f);
        h.stepSeconds(1.2);
        EXPECT_FALSE(lightning.activeSelf()) << "the flash ends";
    }
}
