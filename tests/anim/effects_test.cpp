/*
 * Loads a small scene into the test harness, steps it frame by frame and checks particle counts,
 * motion and colour, then the glyph rectangles of a text mesh. The particle tests share a fixture
 * that loads the scene anew for each test, while the text test builds its own harness. Frames last
 * 0.01 s, so step counts translate directly into seconds and the expected numbers follow from the
 * scene's rates and lifetimes.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/effects/effects_system.h"
#include "platform/effects/particle_system.h"
#include "platform/effects/text_mesh.h"
#include "platform/ui/font_library.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Ranges with equal ends, such as a lifetime of [1, 1], take the chance out of those values. That
// lets the tests expect exact sizes, ages and distances while the direction within the cone still
// varies.
const char* kScene = R"({"objects": [
  {"name": "Box", "position": [0, 5, 0], "children": [
    {"name": "Sparks", "active": false, "components": [{"type": "ParticleSystem",
      "burstCount": 30, "looping": false, "duration": 0.5, "lifetime": [1, 1], "speed": [2, 2],
      "size": [0.2, 0.2], "sizeOverLife": [1, 0], "startColor": [1, 0.5, 0, 1], "endColor": [1, 0.5, 0, 0],
      "shape": 1, "coneAngle": 20, "randomSeed": 7}]},
    {"name": "Smoke", "components": [{"type": "ParticleSystem", "burstCount": 0, "rateOverTime": 50,
      "lifetime": [0.5, 0.5], "gravity": 9.8}]},
    {"name": "Number", "components": [{"type": "TextMesh", "text": "42", "characterSize": 0.5}]}
  ]}
]})";

class Effects : public ::testing::Test {
protected:
    Effects() {
        h.loadString(kScene, "FxTest");
    }
    // Also works while "Sparks" is hidden, as the first test needs before it activates the object.
    ParticleSystem& sparks() { return *h.obj("Box").findChild("Sparks")->getComponent<ParticleSystem>(); }
    Harness h;  // 0.01 s frames
};

TEST_F(Effects, ActivationBurstsAndParticlesChangeOverLifeThenDie) {
    EXPECT_EQ(sparks().particleCount(), 0u);
    h.obj("Box").findChild("Sparks")->setActive(true);
    h.step();
    ASSERT_EQ(sparks().particleCount(), 30u);
    // The frame of the burst counts as well: 1 + 49 frames make 0.5 s of a 1 s life. Size is then
    // half of 0.2, and alpha is halfway from 1 to 0.
    h.step(49);  // half a life
    for (const auto& p : sparks().particles()) {
        EXPECT_NEAR(p.currentSize, 0.1f, 1e-3);
        EXPECT_NEAR(p.currentColor.a, 0.5f, 1e-3);
        // Flying out along forward (-Z) within the cone, at speed 2 for half a second.
        glm::vec3 d = p.position - glm::vec3(0, 5, 0);
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-3);
        // The left side is the cosine of the angle to -Z, which must not fall below cos 20°, about
        // 0.94; the small allowance is for rounding.
        EXPECT_GT(-d.z / glm::length(d), std::cos(glm::radians(20.0f)) - 1e-4);
    }
    // Playing ends with the emission cycle, while the particles already sent out live on.
    EXPECT_FALSE(sparks().isPlaying());  // one cycle of 0.5 s, not looping
    h.step(51);
    EXPECT_EQ(sparks().particleCount(), 0u);
    EXPECT_FALSE(sparks().isAlive());

    // Shown again: a fresh burst. Hidden: everything in flight is gone at once.
    h.obj("Box").findChild("Sparks")->setActive(false);
    h.obj("Box").findChild("Sparks")->setActive(true);
    h.step();
    EXPECT_EQ(sparks().particleCount(), 30u);
    h.obj("Box").findChild("Sparks")->setActive(false);
    EXPECT_EQ(sparks().particleCount(), 0u);
}

TEST_F(Effects, StreamEmitsByRateFallsWithGravityAndFreezesWithTime) {
    auto& smoke = *h.obj("Box/Smoke").getComponent<ParticleSystem>();
    h.step(40);  // 0.4 s at 50 per second, none dead yet
    EXPECT_NEAR(static_cast<int>(smoke.particleCount()), 20, 1);
    // 50 per second times 0.5 s of life keeps about 25 in flight.
    h.step(100);  // steady state: rate times lifetime
    EXPECT_NEAR(static_cast<int>(smoke.particleCount()), 25, 2);
    for (const auto& p : smoke.particles()) EXPECT_LT(p.velocity.y, 4.0f);  // gravity pulls them down

    h.engine().setTimeScale(0.0f);
    // Plain auto takes a copy; a reference would compare the list with itself after the steps.
    auto before = smoke.particles();
    h.step(30);
    ASSERT_EQ(smoke.particles().size(), before.size());
    EXPECT_EQ(smoke.particles()[0].position, before[0].position);
    EXPECT_EQ(h.engine().system<EffectsSystem>()->activeParticles().size(), 1u);  // sparks are hidden
}

TEST_F(Effects, SameSeedGivesTheSameSparks) {
    h.obj("Box").findChild("Sparks")->setActive(true);
    h.step(10);
    auto first = sparks().particles();
    Harness other;
    other.loadString(kScene, "FxTest");
    other.obj("Box").findChild("Sparks")->setActive(true);
    other.step(10);
    auto& again = other.obj("Box/Sparks").getComponent<ParticleSystem>()->particles();
    ASSERT_EQ(again.size(), first.size());
    // Exact equality is intended: the same seed and the same steps must repeat every position to
    // the bit.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].position, first[i].position);
}

TEST(TextMesh, GlyphsSitAroundTheAnchorAndScaleWithCharacterSize) {
    Harness h;
    h.loadString(kScene, "FxTest");
    FontLibrary fonts;
    auto& mesh = *h.obj("Box/Number").getComponent<TextMesh>();
    auto box = [&] {
        // Starts inside out, so the first glyph sets both corners and later ones can only widen
        // the box.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& g : mesh.glyphs(fonts)) {
            EXPECT_GT(g.max.x, g.min.x);
            EXPECT_GT(g.max.y, g.min.y);
            lo = glm::min(lo, g.min), hi = glm::max(hi, g.max);
        }
        return std::make_pair(lo, hi);
    };
    ASSERT_EQ(mesh.glyphs(fonts).size(), 2u);
    auto* fx = h.engine().system<EffectsSystem>();
    EXPECT_EQ(fx->activeTextMeshes(), std::vector<TextMesh*>{&mesh});
    h.obj("Box").setActive(false);
    EXPECT_TRUE(fx->activeTextMeshes().empty());
    h.engine().roots()[0]->setActive(true);
    auto [lo, hi] = box();
    // Middle-centre anchor: the number is centred on the object, left to right.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 0.05f);
    EXPECT_LT(lo.y, 0.0f);
    EXPECT_GT(hi.y, 0.0f);
    EXPECT_LT(mesh.glyphs(fonts)[0].max.x, mesh.glyphs(fonts)[1].max.x);

    mesh.characterSize = 1.0f;
    auto [lo2, hi2] = box();
    // Character size went from 0.5 to 1, so the width must double; glyphs asked for after the
    // change reflect it.
    EXPECT_NEAR(hi2.x - lo2.x, 2.0f * (hi.x - lo.x), 0.02f);

    mesh.anchor = "LowerLeft";
    mesh.setText("осталось 14");
    // Eight Cyrillic letters and two digits: each letter counts once despite its two UTF-8 bytes,
    // and the space yields no glyph.
    ASSERT_EQ(mesh.glyphs(fonts).size(), 10u);
    auto [lo3, hi3] = box();
    // With this anchor the text starts at the object's origin and extends right and up.
    EXPECT_NEAR(lo3.x, 0.0f, 0.1f);
    EXPECT_GE(lo3.y, -0.01f);
}

}  // namespace
}  // namespace cc::test
