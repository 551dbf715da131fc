/*
 * Drives the render server directly, with no scene or engine: tests build materials, draw items
 * and a view, submit them as one frame and judge the pixels read back together with the frame's
 * counters. A frame runs from beginFrame through shadows and views to the read-back, and views
 * that feed a texture go before those that sample it. Checks look at places found by projecting
 * world points, or at shares of pixels with a tolerance, so small differences between drivers do
 * not matter. Later groups build the shaders on a GLES context and test how UI quads are batched.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera_math.h"
#include "platform/render/sample_arena.h"
#include "render/render_fixture.h"

namespace cc::test {
namespace {

// The up vector is the y axis, so the eye must not be straight above or below the target. The
// projection sees from 0.3 to 100 units away.
ViewSetup lookAtView(glm::vec3 eye, glm::vec3 target, float aspect) {
    ViewSetup view;
    view.worldToCamera = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
    view.projection = makePerspective(60.0f, aspect, 0.3f, 100.0f);
    return view;
}

// The matrix scales first and moves afterwards, so the scale works about the mesh's own centre and
// leaves the position as given.
DrawItem itemAt(MeshId mesh, MaterialId material, glm::vec3 position, float scale = 1.0f, int layer = 0) {
    DrawItem item;
    item.mesh = mesh;
    item.material = material;
    item.model = glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
    item.layer = layer;
    return item;
}

class RenderServerTest : public RenderFixture {
protected:
    // The cast comes before the division. With integers 320 / 240 would give 1 and squash the
    // picture instead of 1.333.
    float aspect() const { return float(kWidth) / kHeight; }
    // Makes a new material on every call, so two calls with equal arguments still return different
    // ids.
    MaterialId colour(ShaderKind shader, glm::vec4 c) {
        const MaterialId m = server->createMaterial(shader);
        server->setMaterialColor(m, c);
        return m;
    }
    // Draws one complete frame. Shadows go before the view because the view reads the shadow map,
    // and both get the same items and light so that the map fits what is shaded.
    Picture draw(const ViewSetup& view, const std::vector<DrawItem>& items) {
        server->beginFrame();
        server->renderShadows(items, light);
        server->renderView(view, items, light);
        return server->readScreen();
    }
    // Belongs to the test object, so a test can change its direction or shadows without affecting
    // the next one.
    DirectionalLight light;
};

// Expected places come from the view's own matrices. The two objects lie in opposite halves, so
// swapped axes or a mirrored picture would put the wrong colour in a half.
TEST_F(RenderServerTest, RedCubeAndGreenSphereLandWhereTheirPositionsProject) {
    const MaterialId red = colour(ShaderKind::Lit, {0.9f, 0.1f, 0.1f, 1.0f});
    const MaterialId green = colour(ShaderKind::Lit, {0.1f, 0.85f, 0.2f, 1.0f});
    const glm::vec3 cubeAt(-1.5f, 0, 0), sphereAt(1.5f, 0, 0);
    std::vector<DrawItem> items = {itemAt(server->primitiveMesh("cube"), red, cubeAt, 1.5f),
                                   itemAt(server->primitiveMesh("sphere"), green, sphereAt, 1.8f)};
    const ViewSetup view = lookAtView({0, 1, 6}, {0, 0, 0}, aspect());
    const Picture shot = draw(view, items);
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    const glm::ivec2 cube = projectToImage(view, cubeAt, kWidth, kHeight);
    const glm::ivec2 sphere = projectToImage(view, sphereAt, kWidth, kHeight);
    EXPECT_LT(cube.x, kWidth / 2);
    EXPECT_GT(sphere.x, kWidth / 2);
    EXPECT_GT(shareAround(shot, cube, 15, isReddish), 0.9);
    EXPECT_GT(shareAround(shot, sphere, 15, isGreenish), 0.9);
    // Each colour only where its object is.
    EXPECT_LT(shareOfPixels(shot, kWidth / 2, 0, kWidth, kHeight, isReddish), 0.01);
    EXPECT_LT(shareOfPixels(shot, 0, 0, kWidth / 2, kHeight, isGreenish), 0.01);
}

// Draws the same items twice with nothing but the mask changed. The first picture proves that both
// cubes are in view, so the missing red afterwards is the mask's doing.
TEST_F(RenderServerTest, CullingMaskHidesALayer) {
    const MaterialId red = colour(ShaderKind::Lit, {0.9f, 0.1f, 0.1f, 1.0f});
    const MaterialId blue = colour(ShaderKind::Lit, {0.1f, 0.2f, 0.9f, 1.0f});
    const glm::vec3 left(-1.5f, 0, 0), right(1.5f, 0, 0);
    std::vector<DrawItem> items = {itemAt(server->primitiveMesh("cube"), red, left, 1.5f, 3),
                                   itemAt(server->primitiveMesh("cube"), blue, right, 1.5f, 0)};
    ViewSetup view = lookAtView({0, 1, 6}, {0, 0, 0}, aspect());
    const glm::ivec2 l = projectToImage(view, left, kWidth, kHeight);
    const glm::ivec2 r = projectToImage(view, right, kWidth, kHeight);

    Picture all = draw(view, items);
    EXPECT_GT(shareAround(all, l, 12, isReddish), 0.9);
    EXPECT_GT(shareAround(all, r, 12, isBluish), 0.9);

    // Bit n stands for layer n. Clearing bit 3 hides the red cube, which was placed on layer 3,
    // and keeps the blue one on layer 0.
    view.cullingMask = ~(1u << 3);
    Picture masked = draw(view, items);
    EXPECT_LT(shareOfPixels(masked, 0, 0, kWidth, kHeight, isReddish), 0.001);
    EXPECT_GT(shareAround(masked, r, 12, isBluish), 0.9);
}

TEST_F(RenderServerTest, RenderTextureShowsOnAQuad) {
    const TextureId rt = server->createRenderTexture(128, 128, 16);
    // Id 0 means that nothing was created, so the rest of the test would have no target.
    ASSERT_NE(rt, 0u);
    EXPECT_TRUE(server->isRenderTexture(rt));
    const MaterialId red = colour(ShaderKind::Unlit, {1.0f, 0.0f, 0.0f, 1.0f});
    std::vector<DrawItem> cube = {itemAt(server->primitiveMesh("cube"), red, {0, 0, 0}, 1.0f)};
    // The aspect is 1 because the target is square, not the screen's 4:3. Otherwise the cube would
    // be stretched in the texture.
    ViewSetup toTexture = lookAtView({0, 0, 3}, {0, 0, 0}, 1.0f);
    toTexture.clear = ClearMode::SolidColor;
    toTexture.background = {0.0f, 0.0f, 1.0f, 1.0f};
    toTexture.target = rt;

    const MaterialId screen = server->createMaterial(ShaderKind::Unlit);
    server->setMaterialTexture(screen, "_MainTex", rt);
    std::vector<DrawItem> quad = {itemAt(server->primitiveMesh("quad"), screen, {0, 0, 0}, 2.0f)};
    ViewSetup main = lookAtView({0, 0, 3}, {0, 0, 0}, aspect());
    main.clear = ClearMode::SolidColor;
    main.background = {0.0f, 0.0f, 0.0f, 1.0f};

    // Both views belong to one frame and their order matters: the texture must be drawn before the
    // quad samples it. No shadow pass is needed, since both materials are unlit.
    server->beginFrame();
    server->renderView(toTexture, cube, light);
    server->renderView(main, quad, light);

    // The texture itself: red middle, blue border.
    const Picture texture = server->readPixels(rt, 0, 0, 128, 128);
    ASSERT_EQ(texture.width, 128);
    EXPECT_GT(shareAround(texture, {64, 64}, 10, isReddish), 0.95);
    // The cube's front face is 2.5 units away, where the view reaches about 1.44 to each side, so
    // it covers roughly pixels 42 to 86. The first 8 rows are well clear of it and must be
    // background.
    EXPECT_GT(shareOfPixels(texture, 0, 0, 128, 8, isBluish), 0.95);

    // On the quad: the quad's centre shows the red cube, its rim the blue clear colour, and the
    // picture is upright (the cube sits in the middle either way, so check the corners too).
    const Picture shot = server->readScreen();
    const glm::ivec2 centre = projectToImage(main, {0, 0, 0}, kWidth, kHeight);
    const glm::ivec2 corner = projectToImage(main, {-0.9f, 0.9f, 0}, kWidth, kHeight);
    EXPECT_GT(shareAround(shot, centre, 8, isReddish), 0.95);
    EXPECT_GT(shareAround(shot, corner, 3, isBluish), 0.95);
    // At x = -1.6 the point is beside the quad, which ends at -1, but still on screen. Blue must
    // be exactly 0 there, so the texture's background has not leaked into the main view.
    const glm::ivec2 outside = projectToImage(main, {-1.6f, 0, 0}, kWidth, kHeight);
    EXPECT_EQ(shot.at(outside.x, outside.y)[2], 0);
}

TEST_F(RenderServerTest, RenderTextureReadsBackUpright) {
    // Top half green, bottom half red, drawn with an orthographic view into a texture.
    const TextureId rt = server->createRenderTexture(64, 64, 16);
    const MaterialId red = colour(ShaderKind::Unlit, {1, 0, 0, 1});
    const MaterialId green = colour(ShaderKind::Unlit, {0, 1, 0, 1});
    const MeshId quad = server->primitiveMesh("quad");
    // The unit quad spans y from 0 to 1 here, and the extra scale widens it to x from -1 to 1.
    // Together with its twin below it fills the view exactly.
    DrawItem top = itemAt(quad, green, {0, 0.5f, 0});
    top.model = glm::scale(top.model, glm::vec3(2.0f, 1.0f, 1.0f));
    DrawItem bottom = itemAt(quad, red, {0, -0.5f, 0});
    bottom.model = glm::scale(bottom.model, glm::vec3(2.0f, 1.0f, 1.0f));
    ViewSetup view;
    view.worldToCamera = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
    // The view reaches from -1 to 1 both ways, so one world unit is 32 pixels and the seam between
    // the colours falls at row 32.
    view.projection = makeOrthographic(1.0f, 1.0f, 0.1f, 10.0f);
    view.orthographic = true;
    view.target = rt;
    server->beginFrame();
    server->renderView(view, {top, bottom}, light);
    const Picture image = server->readPixels(rt, 0, 0, 64, 64);
    // Rows 0 to 28 and 36 to 64 are judged, leaving out 4 rows on either side of the seam, where
    // edge pixels could go either way.
    EXPECT_GT(shareOfPixels(image, 0, 0, 64, 28, isGreenish), 0.99);
    EXPECT_GT(shareOfPixels(image, 0, 36, 64, 64, isReddish), 0.99);
    // A rectangle read from the lower-left corner is the bottom (red) part.
    const Picture corner = server->readPixels(rt, 0, 0, 16, 16);
    ASSERT_EQ(corner.width, 16);
    EXPECT_GT(shareOfPixels(corner, 0, 0, 16, 16, isReddish), 0.99);
    // Outside the target nothing can be read.
    EXPECT_TRUE(server->readPixels(rt, 70, 70, 8, 8).empty());
}

// The quad faces the camera, so it is visible with normal culling. Turning culling round must make
// it vanish, which is the switch that a mirrored view relies on.
TEST_F(RenderServerTest, InvertedCullingDropsFrontFaces) {
    const MaterialId red = colour(ShaderKind::Unlit, {1, 0, 0, 1});
    std::vector<DrawItem> quad = {itemAt(server->primitiveMesh("quad"), red, {0, 0, 0}, 2.0f)};
    ViewSetup view = lookAtView({0, 0, 3}, {0, 0, 0}, aspect());
    const glm::ivec2 centre = projectToImage(view, {0, 0, 0}, kWidth, kHeight);
    EXPECT_GT(shareAround(draw(view, quad), centre, 10, isReddish), 0.99);
    view.invertCulling = true;
    EXPECT_LT(shareAround(draw(view, quad), centre, 10, isReddish), 0.01);
}

TEST_F(RenderServerTest, SharedMaterialChangeShowsOnEveryRenderer) {
    const MaterialId shared = colour(ShaderKind::Lit, {0.9f, 0.1f, 0.1f, 1.0f});
    const MeshId cube = server->primitiveMesh("cube");
    std::vector<DrawItem> items = {itemAt(cube, shared, {-1.5f, 0, 0}), itemAt(cube, shared, {1.5f, 0, 0})};
    const ViewSetup view = lookAtView({0, 1, 6}, {0, 0, 0}, aspect());
    const glm::ivec2 a = projectToImage(view, {-1.5f, 0, 0}, kWidth, kHeight);
    const glm::ivec2 b = projectToImage(view, {1.5f, 0, 0}, kWidth, kHeight);
    // Comes after the items were built. They hold the material's id and no copy of its colour, so
    // both cubes must show the change.
    server->setMaterialColor(shared, {0.1f, 0.85f, 0.2f, 1.0f});
    const Picture shot = draw(view, items);
    EXPECT_GT(shareAround(shot, a, 8, isGreenish), 0.9);
    EXPECT_GT(shareAround(shot, b, 8, isGreenish), 0.9);
    EXPECT_EQ(server->stats().drawCalls, 2);  // sky + one instanced call for both cubes
}

// Draws no objects, so the pixels show what the clear alone produces.
TEST_F(RenderServerTest, ClearModes) {
    ViewSetup view = lookAtView({0, 1, 6}, {0, 1, 0}, aspect());
    view.clear = ClearMode::SolidColor;
    view.background = {0.2f, 0.4f, 0.6f, 1.0f};
    Picture solid = draw(view, {});
    const std::uint8_t* p = solid.at(kWidth / 2, kHeight / 2);
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153. The background colour reaches the screen as
    // given, without a change of gamma.
    EXPECT_NEAR(p[0], 51, 2);
    EXPECT_NEAR(p[1], 102, 2);
    EXPECT_NEAR(p[2], 153, 2);

    view.clear = ClearMode::Sky;
    view.sky.top = {0.1f, 0.3f, 0.9f};
    view.sky.horizon = {0.9f, 0.9f, 0.9f};
    Picture sky = draw(view, {});
    // Bluer towards the top of the picture, pale near the horizon line.
    EXPECT_GT(sky.at(kWidth / 2, 2)[2] - sky.at(kWidth / 2, 2)[0], 60);
    // Eye and target are at the same height, so the view is level and the horizon crosses the
    // middle row. The horizon colour is grey, which keeps blue and red close there, while the top
    // row must differ by more than 60.
    EXPECT_LT(std::abs(sky.at(kWidth / 2, kHeight / 2)[2] - sky.at(kWidth / 2, kHeight / 2)[0]), 40);
}

TEST_F(RenderServerTest, BoxCastsShadowOnFloor) {
    const MaterialId floor = colour(ShaderKind::Floor, {0.8f, 0.8f, 0.8f, 1.0f});
    const MaterialId box = colour(ShaderKind::Lit, {0.8f, 0.8f, 0.2f, 1.0f});
    DrawItem plane = itemAt(server->primitiveMesh("plane"), floor, {0, 0, 0});
    // With the floor out of the shadow pass the box is the sole caster, and the pass takes exactly
    // one draw.
    plane.castShadows = false;
    std::vector<DrawItem> items = {plane, itemAt(server->primitiveMesh("cube"), box, {0, 2.0f, 0})};
    light.direction = glm::vec3(0, -1, 0);  // straight down: the shadow lies right under the box
    const ViewSetup view = lookAtView({0, 6, 6}, {0, 0, 0}, aspect());
    const Picture shot = draw(view, items);
    // The box's shadow reaches 0.5 from the middle, so this point is just inside its near edge.
    // From there the line to the eye is at z = 1.84 when it reaches the box's underside at y =
    // 1.5, clear of the box, so the camera does see the floor.
    const glm::ivec2 under = projectToImage(view, {0, 0, 0.45f}, kWidth, kHeight);
    const glm::ivec2 away = projectToImage(view, {2.5f, 0, 1.5f}, kWidth, kHeight);
    const int shaded = shot.at(under.x, under.y)[0], lit = shot.at(away.x, away.y)[0];
    // Compares shaded with lit floor in one picture and asks for a gap of 40 levels, so the
    // absolute brightness of the light does not matter.
    EXPECT_LT(shaded + 40, lit) << "shadow " << shaded << " lit " << lit;
    EXPECT_EQ(server->stats().shadowDrawCalls, 1);
}

// The shadow quality setting: a smaller map still shades, none draws no shadow at all.
TEST_F(RenderServerTest, ShadowMapSizeSetsTheQualityAndZeroTurnsShadowsOff) {
    const MaterialId floor = colour(ShaderKind::Floor, {0.8f, 0.8f, 0.8f, 1.0f});
    const MaterialId box = colour(ShaderKind::Lit, {0.8f, 0.8f, 0.2f, 1.0f});
    DrawItem plane = itemAt(server->primitiveMesh("plane"), floor, {0, 0, 0});
    plane.castShadows = false;
    const std::vector<DrawItem> items = {plane, itemAt(server->primitiveMesh("cube"), box, {0, 2.0f, 0})};
    light.direction = glm::vec3(0, -1, 0);
    const ViewSetup view = lookAtView({0, 6, 6}, {0, 0, 0}, aspect());
    const glm::ivec2 under = projectToImage(view, {0, 0, 0.45f}, kWidth, kHeight);
    const glm::ivec2 away = projectToImage(view, {2.5f, 0, 1.5f}, kWidth, kHeight);
    // Zero comes last on purpose in effect: by then a map with a real shadow in it exists, and the
    // floor must ignore it. Both other sizes must shade the same point.
    for (int size : {1024, 4096, 0}) {
        server->setShadowMapSize(size);
        EXPECT_EQ(server->shadowMapSize(), size);
        const Picture shot = draw(view, items);
        const int shaded = shot.at(under.x, under.y)[0], lit = shot.at(away.x, away.y)[0];
        if (size > 0) {
            EXPECT_LT(shaded + 40, lit) << size << ": shadow " << shaded << " lit " << lit;
            EXPECT_EQ(server->stats().shadowDrawCalls, 1) << size;
        } else {
            // Unshadowed, the two points may still differ slightly because they lie at different
            // angles to the eye, hence the tolerance.
            EXPECT_NEAR(shaded, lit, 12) << "no shadow map, no shadow";
            EXPECT_EQ(server->stats().shadowDrawCalls, 0);
        }
    }
}

// Colour-blind marks: a light shape in the middle of each face, the box's colour around it.
TEST_F(RenderServerTest, MarkShapeDrawsALightShapeOnTheFaceAndNoneLeavesItPlain) {
    const MaterialId box = colour(ShaderKind::Lit, {0.9f, 0.1f, 0.1f, 1.0f});
    server->setMaterialFloat(box, "_Specular", 0.0f);  // no highlight where the marks are looked for
    server->setMaterialFloat(box, "_Glossiness", 0.0f);
    // Light and camera look the same way, so the visible face is lit evenly and the colours found
    // on it come from the mark.
    light.direction = glm::vec3(0, 0, -1);  // straight onto the face the camera sees
    light.shadows = false;
    const std::vector<DrawItem> items = {itemAt(server->primitiveMesh("cube"), box, {0, 0, 0}, 2.0f)};
    const ViewSetup view = lookAtView({0, 0, 4}, {0, 0, 0}, aspect());
    // Points in the face's own [-1, 1] square (the 2-unit cube's face spans exactly that).
    auto pixel = [&](const Picture& p, float x, float y) {
        const glm::ivec2 i = projectToImage(view, {x, y, 1}, kWidth, kHeight);
        return p.at(i.x, i.y);
    };
    // Cannot be true together with red below: grey needs green above 150, and then red would have
    // to exceed 340, more than a byte holds. A pixel is therefore judged one way or the other, or
    // fails both.
    auto grey = [](const std::uint8_t* p) { return p[1] > 150 && p[2] > 150; };
    auto red = [](const std::uint8_t* p) { return p[0] > 2 * p[1] + 40; };

    Picture plain = draw(view, items);
    EXPECT_TRUE(red(pixel(plain, 0, 0)));

    // Tells the shapes apart by a few sample points instead of comparing pictures. Each case lists
    // which points outside the centre the shape must cover.
    struct Case {
        float shape;
        bool diagonal;  // (0.4, 0.4): inside the square only
        int apexes;     // (0, 0.55) and (0, -0.55): the triangle's tip reaches one of them
    };
    for (const Case c : {Case{1.0f, false, 0}, Case{2.0f, false, 1}, Case{3.0f, true, 0}}) {
        server->setMaterialFloat(box, "_MarkShape", c.shape);
        const Picture marked = draw(view, items);
        EXPECT_TRUE(grey(pixel(marked, 0, 0))) << "shape " << c.shape;
        // Near the corner of the face the box's own colour must remain, whatever the shape.
        EXPECT_TRUE(red(pixel(marked, 0.85f, 0.85f))) << "shape " << c.shape;
        EXPECT_EQ(grey(pixel(marked, 0.4f, 0.4f)), c.diagonal) << "shape " << c.shape;
        // Adds up the hits above and below the centre, so the test accepts a triangle pointing
        // either way while still asking for exactly one tip.
        EXPECT_EQ(int(grey(pixel(marked, 0, 0.55f))) + int(grey(pixel(marked, 0, -0.55f))), c.apexes)
            << "shape " << c.shape;
    }
    // Returning to 0 must remove the mark again, so the setting takes effect on a material that
    // has already been drawn with one.
    server->setMaterialFloat(box, "_MarkShape", 0.0f);
    EXPECT_TRUE(red(pixel(draw(view, items), 0, 0)));
}

TEST_F(RenderServerTest, ShadowOfAMovedBoxDoesNotLinger) {
    // The screen is far smaller than the shadow map, so a clear held to the last view's
    // rectangle would leave most of the map holding the previous frame's casters.
    const MaterialId floor = colour(ShaderKind::Floor, {0.8f, 0.8f, 0.8f, 1.0f});
    const MaterialId box = colour(ShaderKind::Lit, {0.8f, 0.8f, 0.2f, 1.0f});
    const MeshId cube = server->primitiveMesh("cube");
    DrawItem plane = itemAt(server->primitiveMesh("plane"), floor, {0, 0, 0});
    plane.castShadows = false;
    // Two corner boxes hold the map's fit steady while the third box moves off the middle.
    const DrawItem cornerA = itemAt(cube, box, {-3.0f, 2.0f, -3.0f}), cornerB = itemAt(cube, box, {3.0f, 2.0f, 3.0f});
    light.direction = glm::vec3(0, -1, 0);
    const ViewSetup view = lookAtView({0, 6, 6}, {0, 0, 0}, aspect());
    const glm::ivec2 middle = projectToImage(view, {0, 0, 0.45f}, kWidth, kHeight);
    // A floor point no box shades, in either position of the third box: the nearest corner box
    // covers x from -3.5 to -2.5.
    const glm::ivec2 away = projectToImage(view, {-1.5f, 0, 1.5f}, kWidth, kHeight);

    const Picture before = draw(view, {plane, cornerA, cornerB, itemAt(cube, box, {0, 2.0f, 0})});
    // Without a real shadow here first, the later check that the middle is lit would prove
    // nothing.
    ASSERT_LT(before.at(middle.x, middle.y)[0] + 40, before.at(away.x, away.y)[0]) << "the box shades the middle";
    // Looks at two frames after the move, so a stale shadow is found whether it shows up at once
    // or one frame later.
    for (int frame = 0; frame < 2; ++frame) {
        const Picture after = draw(view, {plane, cornerA, cornerB, itemAt(cube, box, {2.0f, 2.0f, -2.0f})});
        const int middleRed = after.at(middle.x, middle.y)[0], awayRed = after.at(away.x, away.y)[0];
        EXPECT_NEAR(middleRed, awayRed, 6) << "frame " << frame << ": middle " << middleRed << " away " << awayRed;
    }
}

TEST_F(RenderServerTest, FloorBlendsReflectionTexture) {
    const TextureId reflection = server->createRenderTexture(64, 64, 16);
    ViewSetup fill = lookAtView({0, 0, 3}, {0, 0, 0}, 1.0f);
    fill.clear = ClearMode::SolidColor;
    fill.background = {1, 0, 0, 1};
    fill.target = reflection;
    const MaterialId floor = colour(ShaderKind::Floor, {0.8f, 0.8f, 0.8f, 1.0f});
    // Which properties a material has depends on its shader: the floor shader knows a reflection
    // texture, the lit one does not.
    EXPECT_TRUE(server->materialHasProperty(floor, "_ReflectionTex"));
    EXPECT_FALSE(server->materialHasProperty(colour(ShaderKind::Lit, glm::vec4(1)), "_ReflectionTex"));
    server->setMaterialFloat(floor, "_ReflectionStrength", 0.9f);
    DrawItem plane = itemAt(server->primitiveMesh("plane"), floor, {0, 0, 0});
    const ViewSetup view = lookAtView({0, 4, 6}, {0, 0, 0}, aspect());
    const glm::ivec2 centre = projectToImage(view, {0, 0, 0}, kWidth, kHeight);
    // The strength is already set, but no texture is. The floor must stay grey, so the red found
    // later comes from the texture.
    EXPECT_LT(shareAround(draw(view, {plane}), centre, 10, isReddish), 0.01);
    server->setMaterialTexture(floor, "_ReflectionTex", reflection);
    // Written out instead of calling draw(), because two views go into this frame and the
    // reflection must be filled before the floor reads it. The fill view has no items; its red
    // clear is the whole picture.
    server->beginFrame();
    server->renderView(fill, {}, light);
    server->renderView(view, {plane}, light);
    EXPECT_GT(shareAround(server->readScreen(), centre, 10, isReddish), 0.95);
}

TEST_F(RenderServerTest, FourHundredBoxesInFourMaterialsTakeFewDrawCalls) {
    SampleArena arena = makeSampleArena(*server, 400, 4, aspect());
    // One floor, 400 boxes and three balls, 404 items in total.
    ASSERT_EQ(arena.items.size(), 1u + 400u + 3u);
    server->beginFrame();
    server->renderShadows(arena.items, arena.light);
    server->renderView(arena.view, arena.items, arena.light);
    const RenderStats stats = server->stats();
    // Sky, the boxes of all four colours in one draw, the floor and the balls.
    EXPECT_EQ(stats.drawCalls, 4);
    // Every item is either drawn or culled, and counted once. The sum holds wherever the sample
    // camera stands, while the split between the two may change.
    EXPECT_EQ(stats.instances + stats.culled, 404);
    EXPECT_EQ(stats.shadowDrawCalls, 2);  // cubes and spheres
    // Leaves a picture for a person to look at. Nothing is checked on it.
    savePng(server->readScreen(), "render_arena.png");
}

// Colour and mark travel with each instance, so materials that differ in nothing else can share a
// draw. The pixels then prove that each cube kept its own look within it.
TEST_F(RenderServerTest, MaterialsAlikeButForColourAndMarkShareADrawAndKeepTheirLooks) {
    const MaterialId red = colour(ShaderKind::Lit, {0.9f, 0.1f, 0.1f, 1.0f});
    const MaterialId blue = colour(ShaderKind::Lit, {0.1f, 0.2f, 0.9f, 1.0f});
    server->setMaterialFloat(blue, "_MarkShape", 3.0f);  // a light square on the blue box
    const MeshId cube = server->primitiveMesh("cube");
    const glm::vec3 left(-1.5f, 0, 0), right(1.5f, 0, 0);
    const std::vector<DrawItem> items = {itemAt(cube, red, left, 1.5f), itemAt(cube, blue, right, 1.5f)};
    const ViewSetup view = lookAtView({0, 0.5f, 6}, {0, 0, 0}, aspect());
    const Picture shot = draw(view, items);
    EXPECT_EQ(server->stats().drawCalls, 2);  // sky + both cubes
    // A cube of size 1.5 has its front face 0.75 in front of its centre. Projecting the face's
    // middle puts the windows on the mark itself and not on a point inside the cube.
    const glm::ivec2 l = projectToImage(view, left + glm::vec3(0, 0, 0.75f), kWidth, kHeight);
    const glm::ivec2 r = projectToImage(view, right + glm::vec3(0, 0, 0.75f), kWidth, kHeight);
    EXPECT_GT(shareAround(shot, l, 10, isReddish), 0.9);
    // The mark's middle is pale, its rim dark: the blue face is far from all blue, the red one not marked.
    EXPECT_LT(shareAround(shot, r, 10, isBluish), 0.5);
    // The blue box's own red value is low, so pale pixels in this small window can come only from
    // the mark.
    EXPECT_GT(shareAround(shot, r, 2, [](const std::uint8_t* p) { return p[0] > 150 && p[1] > 150; }),
              0.9);

    // A number the shaders read (not colour, not mark) parts them again.
    server->setMaterialFloat(blue, "_Glossiness", 0.9f);
    draw(view, items);
    EXPECT_EQ(server->stats().drawCalls, 3);
}

// Judges culling by the counters as well as by pixels: the picture alone could not tell a culled
// cube from one that was drawn out of sight.
TEST_F(RenderServerTest, WhatTheViewCannotSeeIsNotDrawn) {
    const MaterialId red = colour(ShaderKind::Lit, {0.9f, 0.1f, 0.1f, 1.0f});
    const MeshId cube = server->primitiveMesh("cube");
    const ViewSetup view = lookAtView({0, 0, 6}, {0, 0, 0}, aspect());
    // In front, behind the camera, far off to the side, past the far plane, and one straddling the left edge.
    const std::vector<DrawItem> items = {itemAt(cube, red, {0, 0, 0}), itemAt(cube, red, {0, 0, 12}),
                                         itemAt(cube, red, {40, 0, 0}), itemAt(cube, red, {0, 0, -200}),
                                         itemAt(cube, red, {-4.6f, 0, 0}, 2.0f)};
    const Picture shot = draw(view, items);
    // The cube in the middle and the one across the left edge.
    EXPECT_EQ(server->stats().instances, 2);
    EXPECT_EQ(server->stats().culled, 3);
    // The straddling cube's front face ends at x = -3.6, and the view at that depth starts near
    // -3.85. About 10 columns of it remain visible, of which the first three are read. Culling by
    // the centre point alone could lose such an object.
    EXPECT_GT(shareOfPixels(shot, 0, kHeight / 2 - 4, 3, kHeight / 2 + 4, isReddish), 0.9);  // the straddler shows
}

// Refusals come back as id 0 or an empty picture, not as an exception, so callers have to compare
// the result.
TEST_F(RenderServerTest, BadResourcesAreRefused) {
    EXPECT_EQ(server->createRenderTexture(0, 64), 0u);
    EXPECT_EQ(server->createRenderTexture(100000, 64), 0u);
    EXPECT_EQ(server->createTexture(Picture()), 0u);
    EXPECT_EQ(server->primitiveMesh("teapot"), 0u);
    EXPECT_EQ(server->createMesh(MeshData{}), 0u);
    // Unknown ids draw nothing and do not crash.
    server->beginFrame();
    server->renderView(lookAtView({0, 0, 3}, {0, 0, 0}, aspect()), {DrawItem{999, 998}}, light);
    // The one draw is the sky. An item with unknown mesh and material ids is skipped and does not
    // stop the view.
    EXPECT_EQ(server->stats().drawCalls, 1);
    const TextureId plain = server->createTexture(Picture(4, 4, 4));
    // Only render textures can be read back. An ordinary texture gives an empty picture even
    // though it exists.
    EXPECT_TRUE(server->readPixels(plain, 0, 0, 4, 4).empty());
    // A destroyed texture is gone for good; its id is not handed out again.
    server->destroyTexture(plain);
    int w = 0, h = 0;
    EXPECT_FALSE(server->textureSize(plain, w, h));
    // If ids were reused, a holder of the old one would silently show somebody else's texture.
    EXPECT_NE(server->createTexture(Picture(4, 4, 4)), plain);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// The same programs must build on phones' GLES 3.0; Mesa gives such a context offscreen.
TEST(RenderServerGles, ShadersBuildAndDrawOnGles3) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameWindow window;
    WindowSettings settings;
    settings.width = 160;
    settings.height = 120;
    settings.hidden = true;
    settings.vsync = false;
    settings.multisamples = 0;
    settings.gles = true;
    // Everything after this needs a current context. Without one the server could not build its
    // shaders.
    ASSERT_TRUE(window.open(settings)) << "no GLES 3.0 context";
    auto server = std::make_shared<RenderServer>();
    // Runs after the window is open, since compiling the shaders is part of what has to succeed on
    // this context.
    ASSERT_TRUE(server->initialise());
    server->setScreenSize(160, 120);
    const MaterialId red = server->createMaterial(ShaderKind::Lit);
    server->setMaterialColor(red, {0.9f, 0.1f, 0.1f, 1});
    DrawItem cube;
    cube.mesh = server->primitiveMesh("cube");
    cube.material = red;
    ViewSetup view;
    view.worldToCamera = glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), glm::vec3(0, 1, 0));
    view.projection = makePerspective(60.0f, 160.0f / 120.0f, 0.3f, 100.0f);
    DirectionalLight light;
    server->beginFrame();
    server->renderShadows({cube}, light);
    server->renderView(view, {cube}, light);
    // The cube sits at the origin and the camera looks straight at it, so it covers the middle
    // (80, 60) of the 160 x 120 picture.
    EXPECT_GT(shareAround(server->readScreen(), {80, 60}, 10, isReddish), 0.9);
    // Releases the server while its context still exists. Closing the window first would leave its
    // graphics objects to be freed without one.
    server.reset();
    window.close();
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

class UiBatchTest : public RenderFixture {};

// Corners are in pixels from the lower left, with y going up. Texture 0 makes a plain rectangle in
// the given colour, and without a shape its corners are square.
UiQuad uiQuad(float x0, float y0, float x1, float y1, TextureId t, glm::vec4 c, UiShape shape = {}) {
    UiQuad q;
    q.rect.min = {x0, y0};
    q.rect.max = {x1, y1};
    q.texture = t;
    q.color = c;
    q.shape = shape;
    return q;
}

// Checks both sides of batching: draws are merged where textures allow it, but never at the cost
// of the order in which quads cover each other.
TEST_F(UiBatchTest, PlainRectanglesJoinTheTextureAroundThemAndOrderHolds) {
    Picture redPicture(2, 2, 4);
    // Goes by 4, one RGBA pixel at a time, and sets red and alpha to full. The green picture is
    // made from it by swapping two channels.
    for (size_t i = 0; i < redPicture.pixels.size(); i += 4) redPicture.pixels[i] = redPicture.pixels[i + 3] = 255;
    const TextureId red = server->createTexture(redPicture, false);
    Picture greenPicture = redPicture;
    for (size_t i = 0; i < greenPicture.pixels.size(); i += 4)
        std::swap(greenPicture.pixels[i], greenPicture.pixels[i + 1]);
    const TextureId green = server->createTexture(greenPicture, false);
    // White leaves a texture's colours as they are when the two are multiplied.
    const glm::vec4 white(1), blue(0.1f, 0.2f, 1.0f, 1.0f);
    // Panel, picture, panel on top of the picture, picture: one texture, so one draw.
    std::vector<UiQuad> quads = {uiQuad(0, 0, 100, 100, 0, blue), uiQuad(10, 10, 60, 60, red, white),
                                 uiQuad(30, 30, 50, 50, 0, blue), uiQuad(70, 70, 90, 90, red, white)};
    server->beginFrame();
    server->renderUi(quads);
    // The plain panels have no texture of their own, so they do not break the run of the red
    // picture.
    EXPECT_EQ(server->stats().drawCalls, 1);
    Picture shot = server->readScreen();
    // Rows run top down in the picture: y from the bottom is height - 1 - row.
    auto at = [&](int x, int y) { return shot.at(x, kHeight - 1 - y); };
    EXPECT_TRUE(isBluish(at(5, 5)));     // panel
    EXPECT_TRUE(isReddish(at(15, 15)));  // picture over the panel
    EXPECT_TRUE(isBluish(at(40, 40)));   // panel over the picture: order kept
    EXPECT_TRUE(isReddish(at(80, 80)));
    // A second texture in between starts new runs.
    quads.insert(quads.begin() + 2, uiQuad(200, 10, 250, 60, green, white));
    server->beginFrame();
    server->renderUi(quads);
    // The order is now panel, red, green, panel, red. The runs are panel with red, green with the
    // panel after it, and the last red: a plain rectangle joins its neighbour, but the two red
    // pictures can no longer meet.
    EXPECT_EQ(server->stats().drawCalls, 3);
    shot = server->readScreen();
    EXPECT_TRUE(isGreenish(at(220, 30)));
    EXPECT_TRUE(isBluish(at(40, 40)));
}

// The background is green so that a cut corner and a faded edge both show as green coming through
// from behind.
TEST_F(UiBatchTest, RoundedShapeCutsItsCornersDrawsItsBorderAndASoftEdgeFadesOut) {
    const glm::vec4 green(0.1f, 0.9f, 0.2f, 1.0f), blue(0.1f, 0.2f, 1.0f, 1.0f), black(0, 0, 0, 1);
    const std::vector<UiQuad> quads = {
        uiQuad(0, 0, kWidth, kHeight, 0, green),
        uiQuad(20, 20, 160, 120, 0, blue, {30.0f, 4.0f, 0.0f, {1, 1, 1, 1}}),
        uiQuad(180, 20, 300, 140, 0, black, {10.0f, 0.0f, 20.0f, {}}),
    };
    server->beginFrame();
    server->renderUi(quads);
    // Radius, border and softness travel with the quads, so three different shapes still fit in
    // one draw.
    EXPECT_EQ(server->stats().drawCalls, 1);  // shapes cost no draw of their own
    Picture shot = server->readScreen();
    auto at = [&](int x, int y) { return shot.at(x, kHeight - 1 - y); };
    auto isWhite = [](const std::uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; };
    // The rounded corner's circle has its centre at (50, 50) and a radius of 30. This point is 27
    // away in both directions, about 38 in a straight line, and so lies outside.
    EXPECT_TRUE(isGreenish(at(23, 23)));  // the corner is cut away
    EXPECT_TRUE(isBluish(at(90, 70)));    // the panel
    // Two pixels in from the edge is within the 4 pixel border, while the point at y = 26 is 6
    // pixels in and already fill.
    EXPECT_TRUE(isWhite(at(90, 22)));     // its border along the edge
    EXPECT_TRUE(isWhite(at(158, 70)));
    EXPECT_TRUE(isBluish(at(90, 26)));    // and the fill within it
    // The soft shape: dark in the middle, half-way at its edge's middle, gone by its rim.
    const int middle = at(240, 80)[1], inEdge = at(190, 80)[1], rim = at(181, 80)[1];
    // The soft edge is 20 pixels wide: x = 240 is far inside, 190 is 10 pixels in and 181 just 1.
    // Green from behind must therefore rise in steps from nearly nothing towards the background's
    // 230.
    EXPECT_LT(middle, 20);
    EXPECT_GT(inEdge, middle + 30);
    EXPECT_GT(rim, inEdge + 30);
}

}  // namespace
}  // namespace cc::test
