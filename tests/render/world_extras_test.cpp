// Particles and text in the world, drawn after the opaque scene with its depth.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera_math.h"
#include "platform/render/glyph_cache.h"
#include "render/render_fixture.h"

namespace cc::test {
namespace {

class WorldExtrasTest : public RenderFixture {
protected:
    // The camera stands at z = 5 and looks down -Z at the origin, so a larger z is nearer to it
    // and can hide what lies at z = 0.
    ViewSetup view() const {
        ViewSetup v;
        v.worldToCamera = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
        v.projection = makePerspective(60.0f, float(kWidth) / kHeight, 0.3f, 100.0f);
        v.clear = ClearMode::SolidColor;
        v.background = {0, 0, 0, 1};
        return v;
    }
};

TEST_F(WorldExtrasTest, ParticlesOfOneKindShareADrawAndRespectDepth) {
    const ViewSetup v = view();
    // A blue wall in front of the right-hand particles hides them.
    const MaterialId blue = server->createMaterial(ShaderKind::Unlit);
    server->setMaterialColor(blue, {0, 0, 1, 1});
    DrawItem wall;
    wall.mesh = server->primitiveMesh("quad");
    wall.material = blue;
    // The sight line from the camera at z = 5 to the particle at x = 1.5, z = 0 crosses the wall's
    // plane, z = 1, at 1.5 * 4 / 5 = 1.2. The wall must cover that point, not only x = 1.5.
    wall.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(1.5f, 0, 1.0f)), glm::vec3(1.5f));
    ParticleDraw sparks;
    sparks.particles.push_back({{-1.5f, 0, 0}, 0.8f, {1, 0.1f, 0.1f, 1}, 0.0f});
    sparks.particles.push_back({{1.5f, 0, 0}, 0.8f, {1, 0.1f, 0.1f, 1}, 0.0f});
    ParticleDraw more = sparks;  // same texture and blend: joins the same draw
    more.particles = {{{0, 1.2f, 0}, 0.5f, {1, 0.1f, 0.1f, 1}, 0.5f}};
    // Copied from a visible draw and changed in layer and place, so only the culling mask can keep
    // it off the screen.
    ParticleDraw masked = more;
    masked.layer = 5;
    masked.particles = {{{0, -1.2f, 0}, 0.6f, {1, 0.1f, 0.1f, 1}, 0.0f}};

    server->beginFrame();
    server->renderView(v, {wall}, DirectionalLight{});
    ViewSetup noLayer5 = v;
    // Clears bit 5 and leaves the other layers on.
    noLayer5.cullingMask = ~(1u << 5);
    // Must follow renderView, which fills the depth that hides the right-hand particle.
    server->renderParticles(noLayer5, {sparks, more, masked});
    EXPECT_EQ(server->stats().drawCalls, 2);  // the wall and one particle draw
    const Picture shot = server->readScreen();
    // The left and upper particles prove that both visible draws reach the screen; the two checks
    // after them prove the wall and the mask.
    EXPECT_GT(shareAround(shot, projectToImage(v, {-1.5f, 0, 0}, kWidth, kHeight), 4, isReddish), 0.9);
    EXPECT_GT(shareAround(shot, projectToImage(v, {0, 1.2f, 0}, kWidth, kHeight), 2, isReddish), 0.9);
    EXPECT_LT(shareAround(shot, projectToImage(v, {1.5f, 0, 0}, kWidth, kHeight), 4, isReddish), 0.01);
    EXPECT_LT(shareAround(shot, projectToImage(v, {0, -1.2f, 0}, kWidth, kHeight), 4, isReddish), 0.01);
}

TEST_F(WorldExtrasTest, TextMeshShowsItsGlyphsInTheWorld) {
    GlyphCache glyphs(CC_FONT_PATH);
    GlyphRunOptions options;
    options.pixelSize = 64;
    const GlyphRun run = glyphs.layoutRun("III", options);
    ASSERT_EQ(run.quads.size(), 3u);
    TextMeshDraw text;
    text.atlas = glyphs.atlasTexture(*server);
    text.color = {0.1f, 1.0f, 0.2f, 1};
    text.quads = run.quads;
    // Pixels to world units, centred on the origin.
    const float scale = 2.0f / run.size.x;
    // The run is scaled to 2 units wide and starts at x = -1, so it ends at x = 1. It hangs down
    // from y = 0.5.
    text.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f, 0.5f, 0)), glm::vec3(scale));
    const ViewSetup v = view();
    server->beginFrame();
    // An empty item list still clears the picture to black, so green can come only from the text.
    server->renderView(v, {}, DirectionalLight{});
    server->renderTextMeshes(v, {text});
    const Picture shot = server->readScreen();
    const double green = shareOfPixels(shot, 0, 0, kWidth, kHeight, isGreenish);
    EXPECT_GT(green, 0.005);
    EXPECT_LT(green, 0.2);  // letters, not a filled block
    // Nothing below or above the line of text.
    const float bottom = 0.5f - run.size.y * scale;
    // Both probes stand half a unit off the text: one under its bottom edge, one over its top edge
    // at 0.5.
    const glm::ivec2 below = projectToImage(v, {0, bottom - 0.5f, 0}, kWidth, kHeight);
    const glm::ivec2 above = projectToImage(v, {0, 1.0f, 0}, kWidth, kHeight);
    EXPECT_LT(shareAround(shot, below, 8, isGreenish), 0.001);
    EXPECT_LT(shareAround(shot, above, 8, isGreenish), 0.001);
    // Image rows grow downwards, so the band between the probes runs from above.y to below.y. It
    // is smaller than the whole picture, hence the higher share.
    EXPECT_GT(shareOfPixels(shot, 0, above.y + 8, kWidth, below.y - 8, isGreenish), 0.02);
}

}  // namespace
}  // namespace cc::test
