#include <gtest/gtest.h>

#include "platform/anim/animator.h"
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
