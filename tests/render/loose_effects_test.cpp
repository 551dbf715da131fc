// Effects that belong to no object: the trail a fast object leaves, sparks, and the chain
// count that pops up where things break one after another.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/effects/effects_system.h"
#include "platform/effects/trail.h"
#include "support/harness.h"

namespace cc::test {
namespace {

class LooseEffectsScene : public ::testing::Test {
protected:
    EffectsSystem& fx() { return *h.engine().system<EffectsSystem>(); }
    Harness h;
};

TEST_F(LooseEffectsScene, FastObjectLeavesEvenlySpacedDotsThatFadeAndNoneWhenSlowOrJumping) {
    GameObject& ball = h.engine().createObject("Ball");
    Trail& trail = ball.addComponent<Trail>();
    h.step();
    // 20 units a second along x, frame after frame.
    for (int frame = 1; frame <= 5; ++frame) {
        ball.transform().setPosition({0.2f * frame, 1.0f, 0.0f});
        h.step();
    }
    const auto& dots = fx().loose().sparks();
    ASSERT_GT(dots.size(), 8u);
    float gaps = 0.0f;
    for (size_t i = 1; i < dots.size(); ++i) gaps += glm::distance(dots[i].position, dots[i - 1].position);
    EXPECT_NEAR(gaps / (dots.size() - 1), trail.spacing, 0.01f);
    for (const auto& d : dots) {
        EXPECT_EQ(d.velocity, glm::vec3(0.0f));
        EXPECT_LE(d.size, trail.size);
        EXPECT_LE(d.position.x, 1.0f + 1e-4f);  // none ahead of the ball
    }
    // They are gone a moment later, and a slow roll leaves none.
    for (int frame = 1; frame <= 30; ++frame) {
        ball.transform().setPosition({1.0f + 0.01f * frame, 1.0f, 0.0f});
        h.step();
    }
    EXPECT_TRUE(fx().loose().sparks().empty());
    // A jump (a pooled ball put back at the cannon) draws no line across the level.
    ball.transform().setPosition({-30.0f, 1.0f, 0.0f});
    h.step();
    EXPECT_TRUE(fx().loose().sparks().empty());
}

TEST_F(LooseEffectsScene, SparksFlyOffTheSurfaceFallAndBurnOut) {
    fx().loose().burst({0, 1, 0}, {0, 0, 2}, 12);
    ASSERT_EQ(fx().loose().sparks().size(), 12u);
    for (const auto& s : fx().loose().sparks()) EXPECT_GT(s.velocity.z, 0.0f);  // out of the box, not into it
    h.step(10);
    for (const auto& s : fx().loose().sparks()) {
        EXPECT_GT(s.position.z, 0.0f);
        EXPECT_LT(s.color.a, 1.0f);
    }
    h.stepSeconds(0.5);
    EXPECT_TRUE(fx().loose().sparks().empty());
}

TEST_F(LooseEffectsScene, BreaksInQuickSuccessionCountUpAChainAndAPauseStartsAnother) {
    fx().chainBreak({0, 0, 0});
    EXPECT_TRUE(fx().loose().pops().empty());  // one break is no chain
    h.stepSeconds(0.3);
    fx().chainBreak({1, 0, 0});
    h.stepSeconds(0.3);
    fx().chainBreak({2, 0, 0});
    ASSERT_EQ(fx().loose().pops().size(), 2u);
    EXPECT_EQ(fx().loose().pops()[0].text, "x2");
    EXPECT_EQ(fx().loose().pops()[1].text, "x3");
    EXPECT_EQ(fx().loose().pops()[1].origin, glm::vec3(2, 0, 0));
    // The number rises and fades, then goes.
    h.stepSeconds(0.5);
    const auto& rising = fx().loose().pops()[1];
    EXPECT_GT(rising.position().y, 0.3f);
    h.stepSeconds(0.5);
    EXPECT_TRUE(fx().loose().pops().empty());
    h.stepSeconds(EffectsSystem::kChainGap);
    fx().chainBreak({0, 0, 0});
    EXPECT_EQ(fx().chainLength(), 1);
    // A paused game holds the chain: its clock does not run.
    h.engine().setTimeScale(0.0f);
    h.stepSeconds(2.0);
    fx().chainBreak({0, 0, 0});
    EXPECT_EQ(fx().chainLength(), 2);
}

}  // namespace
}  // namespace cc::test
