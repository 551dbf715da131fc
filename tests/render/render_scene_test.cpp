// The renderer as the game drives it: scene files with cameras, lights and mesh renderers,
// drawn offscreen through the windowed loop or frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/effects/effects_system.h"
#include "platform/render/camera.h"
#include "platform/render/camera_math.h"
#include "platform/render/glyph_cache.h"
#include "platform/render/material.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/painters.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "platform/window/windowed_run.h"
#include "render/render_fixture.h"
#include "support/harness.h"

namespace cc {

// A button with a label, painted over the 3D picture like the canvas does.
class RenderTestOverlay : public Component, public OverlayPainter {
public:
    std::string label = "PLAY";
    // Puts this component on the render system's painter list while active and takes it off again
    // when inactive. The null check lets an engine without a RenderSystem run the component with
    // no effect.
    void onActiveChanged(bool active) override {
        if (auto* s = engine().system<RenderSystem>()) {
            if (active)
                s->addOverlayPainter(*this);
            else
                s->removeOverlayPainter(*this);
        }
    }
    // Goes through the inactive path, so the render system is not left holding a reference to a
    // component that has been detached from its object.
    void onDetach() override { onActiveChanged(false); }
    // Appends to the shared quad list without clearing it. Order is paint order: the button goes
    // in first and the label's quads after it, otherwise the button would cover its own text.
    void paintOverlay(PaintContext& context, std::vector<UiQuad>& out) override {
        GlyphCache& glyphs = context.glyphs();
        GlyphRunOptions options;
        options.pixelSize = 36;
        const GlyphRun run = glyphs.layoutRun(label, options);
        const TextureId atlas = context.glyphAtlas();
        UiQuad button;
        button.rect.min = {kButtonMin.x, kButtonMin.y};
        button.rect.max = {kButtonMax.x, kButtonMax.y};
        // Both UV corners sit on the atlas's white spot, so the whole rectangle samples plain
        // white and shows its own colour. Button and label can then use one texture, the glyph
        // atlas.
        button.rect.uvMin = button.rect.uvMax = glyphs.whiteUv();
        button.texture = atlas;
        // With ordinary blending at alpha 0.9 red ends between 218 and 243, green between 126 and
        // 152 and blue between 23 and 48, whatever lies behind. That range stays inside the limits
        // of isOrange.
        button.color = {0.95f, 0.55f, 0.10f, 0.9f};
        out.push_back(button);
        glyphs.appendText(out, run, button.rect.min, button.rect.max, GlyphAlignX::Center, GlyphAlignY::Middle,
                          {1, 1, 1, 1}, atlas);
    }
    // Pixels counted from the lower left corner with y going up, as the canvas does. Code that
    // looks at a picture has to flip y first, because picture rows start at the top.
    static constexpr glm::vec2 kButtonMin{20, 20};
    static constexpr glm::vec2 kButtonMax{220, 90};
};

CC_REGISTER_COMPONENT(RenderTestOverlay) {
    t.field("label", &RenderTestOverlay::label);
}

namespace test {
namespace {

// Climbs out of the fixtures folder to its sibling, so the renderer tests have their own scenes
// and materials.
std::string renderAssets() {
    return std::string(CC_TEST_FIXTURES) + "/../render/assets";
}

// The band on green is what tells the button from its surroundings: red has too little green,
// white and yellow too much. No pixel can pass both this and isWhite, since blue must be below 80
// here and above 220 there.
bool isOrange(const std::uint8_t* p) {
    return p[0] > 180 && p[1] > 90 && p[1] < 170 && p[2] < 80;
}
bool isWhite(const std::uint8_t* p) {
    return p[0] > 220 && p[1] > 220 && p[2] > 220;
}

// Picture position (rows top down) of a world point seen by a camera.
glm::ivec2 seenAt(const Camera& camera, glm::vec3 world, int imageHeight) {
    // Screen points count y from the bottom, so the row is the height minus y: with a height of
    // 240, a point at y = 60 lies in row 180. The casts drop the fraction.
    const glm::vec3 s = camera.worldToScreenPoint(world);
    return {static_cast<int>(s.x), imageHeight - static_cast<int>(s.y)};
}

// Runs the real windowed loop to a PNG and then judges that file. The scene stays loaded after the
// loop returns, so its camera can still say where in the picture a world point must appear.
TEST(RenderScene, OffscreenScreenshotShowsObjectsAndUiOverThem) {
    // The last argument of 0 keeps a video driver that the environment already names. It must be
    // set before the loop opens its window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Harness h(renderAssets());
    h.load("RenderCheck");  // its canvas has a title and a PLAY button at (20, 20) of 200x70 pixels
    const std::string file = (std::filesystem::temp_directory_path() / "cc_render_check.png").string();
    // Removes a picture left by an earlier run, which could otherwise be loaded below and hide
    // that this run wrote none.
    std::remove(file.c_str());
    WindowedRunOptions options;
    options.frames = 3;
    options.screenshot = file;
    options.width = 640;
    options.height = 360;
    ASSERT_EQ(runWindowed(h.engine(), options), 0);

    Picture shot;
    ASSERT_TRUE(loadPictureFile(file, shot));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    Camera* camera = Camera::main();
    // An assertion that ends the test, because the camera is dereferenced in the checks that
    // follow.
    ASSERT_NE(camera, nullptr);
    // The window is gone; the camera still knows the size it drew at.
    EXPECT_EQ(camera->pixelWidth(), 640);
    EXPECT_GT(shareAround(shot, seenAt(*camera, {-1.5f, 0, 0}, 360), 20, isReddish), 0.9);
    // The green cube is glossy: its highlight takes a few of the pixels.
    EXPECT_GT(shareAround(shot, seenAt(*camera, {1.5f, 0, 0}, 360), 20, isGreenish), 0.85);
    // The blue cube between them sits on a layer the camera leaves out.
    EXPECT_LT(shareOfPixels(shot, 0, 0, 640, 360, isBluish), 0.001);
    // The canvas: the title's white letters in the top strip, the button (bottom left) with its
    // white label inside.
    const double title = shareOfPixels(shot, 0, 0, 640, 60, isWhite);
    // The strip has 640 x 60 = 38400 pixels, so the letters must take more than 384 of them. The
    // upper limit catches a strip that is simply white, for instance from a title drawn as solid
    // blocks.
    EXPECT_GT(title, 0.01);
    EXPECT_LT(title, 0.3);
    // Turns the button's bottom-up rectangle into picture rows: y from 20 to 90 in a height of 360
    // becomes rows 270 to 340. The larger y gives the top row.
    const int top = 360 - static_cast<int>(RenderTestOverlay::kButtonMax.y);
    const int bottom = 360 - static_cast<int>(RenderTestOverlay::kButtonMin.y);
    const int left = static_cast<int>(RenderTestOverlay::kButtonMin.x),
              right = static_cast<int>(RenderTestOverlay::kButtonMax.x);
    // Not nearly 1, because the label covers part of the orange. Of the button's 200 x 70 = 14000
    // pixels at least 8400 must be orange, and between 280 and 5600 white.
    EXPECT_GT(shareOfPixels(shot, left, top, right, bottom, isOrange), 0.6);
    const double label = shareOfPixels(shot, left, top, right, bottom, isWhite);
    EXPECT_GT(label, 0.02);
    EXPECT_LT(label, 0.4);
    // Objects the camera leaves out cast no shadow either: the floor between the two is lit.
    const glm::vec3 light = h.obj("Sun").transform().forward();
    // Stretches the light direction until it has dropped 1.2 units from the origin. A direction of
    // (0, -0.6, 0.8) gets the factor 2 and lands at (0, -1.2, 1.6). This needs a light that points
    // downwards, with y below zero.
    const glm::vec3 shadowOfBlue = light * (1.2f / -light.y);  // where the light through its centre meets the floor
    const glm::ivec2 under = seenAt(*camera, shadowOfBlue, 360);
    const glm::ivec2 beside = seenAt(*camera, shadowOfBlue + glm::vec3(0, 0, 1.0f), 360);
    // Compares two floor points one unit apart instead of asking for a fixed brightness, so the
    // scene's light can be retuned without touching the test. A shadow under the first point would
    // push them further apart than 12 levels.
    EXPECT_NEAR(shot.at(under.x, under.y)[0], shot.at(beside.x, beside.y)[0], 12);
    std::remove(file.c_str());
}

// Joins the fixture's render server to a complete engine, so tests build objects or load scenes,
// step the engine and read the resulting picture back from the server.
class RenderSceneGl : public RenderFixture {
protected:
    // The base set-up comes first because the server attached here belongs to it. If the assertion
    // fails, GoogleTest skips the test body but still runs TearDown, which is why that method
    // checks the pointer.
    void SetUp() override {
        RenderFixture::SetUp();
        harness = std::make_unique<Harness>(renderAssets());
        system = harness->engine().system<RenderSystem>();
        ASSERT_NE(system, nullptr);
        // Done before a test starts, since several of them project world points through a camera
        // before the first step and need the picture's size for that.
        system->setScreenSize(kWidth, kHeight);
        system->attachServer(server);
    }
    // Undoes SetUp backwards: the render system lets go of the server, the engine dies with its
    // objects, and then the base fixture takes down what the server runs on. The system pointer
    // must not be used after the harness is reset.
    void TearDown() override {
        if (system) system->attachServer(nullptr);
        harness.reset();
        RenderFixture::TearDown();
    }
    // The material comes from the library by name, so two renderers made with the same name share
    // one material object. Changing its colour through one of them changes the other too.
    GameObject& makeRenderer(const std::string& name, const std::string& mesh, const std::string& material,
                             glm::vec3 at, float scale = 1.0f) {
        GameObject& o = harness->engine().createObject(name);
        o.transform().setLocalPosition(at);
        o.transform().setLocalScale(glm::vec3(scale));
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.setSharedMaterial(system->materials().get(material));
        return o;
    }
    // The camera keeps its unrotated pose and looks down the negative z axis, so one placed at
    // positive z sees objects at the origin.
    Camera& makeCamera(const std::string& name, glm::vec3 at) {
        GameObject& o = harness->engine().createObject(name);
        o.transform().setLocalPosition(at);
        return o.addComponent<Camera>();
    }
    std::unique_ptr<Harness> harness;
    // Borrowed from the engine inside the harness and valid for as long as that lives.
    RenderSystem* system = nullptr;
};

// Shows that the number of draw calls follows the number of batches, not of objects. The count of
// 401 is the boxes and one more instance, so it also fails when something in the scene gets
// culled.
TEST_F(RenderSceneGl, FourHundredBoxSceneDrawsInFewCalls) {
    harness->load("BoxArena");
    harness->step(1);
    const RenderStats& stats = system->lastFrameStats();
    EXPECT_LE(stats.drawCalls, 10);
    EXPECT_EQ(stats.instances, 401);
    EXPECT_GE(stats.shadowDrawCalls, 1);
    // The boxes really are on screen: many pixels of each box colour.
    const Picture shot = server->readScreen();
    // Two percent of the 320 x 240 picture is 1536 pixels, so a scene that reports the right
    // numbers but draws nothing visible still fails.
    EXPECT_GT(shareOfPixels(shot, 0, 0, kWidth, kHeight, isReddish), 0.02);
    EXPECT_GT(shareOfPixels(shot, 0, 0, kWidth, kHeight, isBluish), 0.02);
}

// The cube stands 20 units behind the quad and is hidden by it, so red in the middle of the screen
// can come only through the texture. Eye looks away from the quad and never sees it.
TEST_F(RenderSceneGl, CameraTargetTextureShowsOnAQuadThroughAMaterial) {
    // A camera draws the red cube into a texture; the main camera sees that texture on a quad.
    makeRenderer("Cube", "cube", "Red", {0, 0, -20});
    Camera& eye = makeCamera("Eye", {0, 0, -17});
    eye.clearFlags = CameraClearFlags::SolidColor;
    eye.backgroundColor = {0, 0, 1, 1};
    // Puts this camera ahead of the main one. The test takes a single step, so the texture has to
    // be filled before the quad samples it in that same frame.
    eye.depth = -1;
    eye.targetTexture = std::make_shared<RenderTexture>(128, 128);
    auto screenMaterial = std::make_shared<Material>(ShaderKind::Unlit, "Screen");
    screenMaterial->setMainTexture(eye.targetTexture);
    GameObject& quad = makeRenderer("Quad", "quad", "Red", {0, 0, 0}, 2.0f);
    // Replaces the library material the helper assigned. Recolouring or retexturing that one
    // instead would change the cube as well, since both got it under the same name.
    quad.getComponent<MeshRenderer>()->setSharedMaterial(screenMaterial);
    Camera& main = makeCamera("Main", {0, 0, 3});
    main.clearFlags = CameraClearFlags::SolidColor;
    main.backgroundColor = {0, 0, 0, 1};
    main.cullingMask = 1;  // layer 0 only
    harness->step(1);
    const Picture shot = server->readScreen();
    EXPECT_GT(shareAround(shot, seenAt(main, {0, 0, 0}, kHeight), 6, isReddish), 0.95);
    // The quad spans -1 to 1, so this point lies 0.1 inside its upper left corner, where the
    // texture shows Eye's blue background. Blue here proves that the whole texture is on the quad
    // and not just its middle.
    EXPECT_GT(shareAround(shot, seenAt(main, {-0.9f, 0.9f, 0}, kHeight), 2, isBluish), 0.95);
    // The texture reads back too.
    EXPECT_GT(shareAround(eye.targetTexture->readPixels(0, 0, 128, 128), {64, 64}, 8, isReddish), 0.95);
}

// Starts with a frame in which the cube is visible, then hides it in three ways. Before each new
// way the previous one is undone, so that one cause alone explains the missing red.
TEST_F(RenderSceneGl, DisabledRendererAndMaskedLayerAreNotDrawn) {
    GameObject& cube = makeRenderer("Cube", "cube", "Red", {0, 0, 0}, 1.5f);
    Camera& main = makeCamera("Main", {0, 0, 5});
    const glm::ivec2 centre = seenAt(main, {0, 0, 0}, kHeight);
    harness->step(1);
    EXPECT_GT(shareAround(server->readScreen(), centre, 10, isReddish), 0.9);
    cube.getComponent<MeshRenderer>()->setEnabled(false);
    harness->step(1);
    EXPECT_LT(shareAround(server->readScreen(), centre, 10, isReddish), 0.01);
    cube.getComponent<MeshRenderer>()->setEnabled(true);
    cube.setLayer(9);
    // Clears bit 9 and leaves the others set, so the enabled renderer is left out by its layer
    // alone.
    main.cullingMask = ~(1 << 9);
    harness->step(1);
    EXPECT_LT(shareAround(server->readScreen(), centre, 10, isReddish), 0.01);
    cube.setActive(false);
    // A mask of -1 has every bit set, layer 9 included. What hides the cube now is its inactive
    // object.
    main.cullingMask = -1;
    harness->step(1);
    EXPECT_LT(shareAround(server->readScreen(), centre, 10, isReddish), 0.01);
}

TEST_F(RenderSceneGl, MaterialsByNameAreSharedAndCopiesAreNot) {
    GameObject& a = makeRenderer("A", "cube", "Red", {-1.5f, 0, 0});
    GameObject& b = makeRenderer("B", "cube", "Red", {1.5f, 0, 0});
    Camera& main = makeCamera("Main", {0, 0, 6});
    MeshRenderer& ra = *a.getComponent<MeshRenderer>();
    MeshRenderer& rb = *b.getComponent<MeshRenderer>();
    EXPECT_EQ(ra.sharedMaterial(), rb.sharedMaterial());
    // Reached through the first renderer, but the object changed is the shared one, so both cubes
    // must turn green.
    ra.sharedMaterial()->setColor({0.1f, 0.85f, 0.2f, 1});
    harness->step(1);
    Picture shot = server->readScreen();
    EXPECT_GT(shareAround(shot, seenAt(main, {-1.5f, 0, 0}, kHeight), 6, isGreenish), 0.9);
    EXPECT_GT(shareAround(shot, seenAt(main, {1.5f, 0, 0}, kHeight), 6, isGreenish), 0.9);
    EXPECT_EQ(system->lastFrameStats().drawCalls, 2);  // sky and one instanced call
    // An own copy changes one renderer only.
    rb.material()->setColor({0.9f, 0.1f, 0.1f, 1});
    EXPECT_NE(ra.sharedMaterial(), rb.sharedMaterial());
    harness->step(1);
    shot = server->readScreen();
    EXPECT_GT(shareAround(shot, seenAt(main, {-1.5f, 0, 0}, kHeight), 6, isGreenish), 0.9);
    EXPECT_GT(shareAround(shot, seenAt(main, {1.5f, 0, 0}, kHeight), 6, isReddish), 0.9);
    // A copy that differs in colour only still goes in the same draw.
    EXPECT_EQ(system->lastFrameStats().drawCalls, 2);
}

TEST_F(RenderSceneGl, ManyPiecesOfOneMeshInOwnColoursTakeOneDraw) {
    makeCamera("Main", {0, 2, 14});
    // Lays the pieces out in ten columns and six rows. Piece 37 is in column 7 and row 3, at x =
    // 2.5 and y = 2.4. At a size of 0.4 neighbours do not touch.
    for (int i = 0; i < 60; ++i) {
        GameObject& piece = makeRenderer("Piece" + std::to_string(i), "cube", "Red",
                                         {(i % 10) - 4.5f, (i / 10) * 0.8f, 0}, 0.4f);
        // Gives every piece a material object of its own, 60 in total, so the single draw checked
        // below cannot come from sharing one material. The colour runs from green at the first
        // piece towards red at the last.
        piece.getComponent<MeshRenderer>()->material()->setColor({i / 60.0f, 1.0f - i / 60.0f, 0.5f, 1});
    }
    harness->step(1);
    EXPECT_EQ(system->lastFrameStats().drawCalls, 2);  // sky and the pieces
    EXPECT_EQ(system->lastFrameStats().instances, 60);
}

// A material that cannot be had is answered with the library's fallback object, never null, so
// callers can use the result directly. The checks compare pointers, not looks.
TEST_F(RenderSceneGl, BrokenOrMissingMaterialFallsBackToTheDefault) {
    MaterialLibrary& library = system->materials();
    EXPECT_EQ(library.get("Broken"), library.fallback());
    EXPECT_EQ(library.get("NoSuchMaterial"), library.fallback());
    // A name that leads out of the material folder gets the fallback too, even though a scene
    // called RenderCheck exists.
    EXPECT_EQ(library.get("../scenes/RenderCheck"), library.fallback());
    EXPECT_NE(library.get("Red"), library.fallback());
    EXPECT_NEAR(library.get("Red")->color().r, 0.9f, 1e-6f);
    EXPECT_EQ(library.get("Floor")->shader(), ShaderKind::Floor);
    EXPECT_TRUE(library.get("Floor")->hasProperty("_ReflectionTex"));
    // A normal map is a picture of the asset folder too.
    EXPECT_NE(library.get("Bumpy")->texture("_BumpMap"), nullptr);
    EXPECT_EQ(library.get("BadNormal"), library.fallback());
}

// Renders a hidden camera on demand from the pre-render hook, as a mirror does, and counts.
class PreRenderProbe : public Behaviour {
public:
    // Records the camera before the guard, so nested passes are counted as well. Rendering the
    // reflection runs this hook again on the same object, and without the guard the two would call
    // each other endlessly.
    void onPreRender(Camera& camera) override {
        seen.push_back(&camera);
        EXPECT_EQ(Camera::current(), &camera);
        if (inside || !reflection) return;
        inside = true;
        RenderSystem& s = *engine().system<RenderSystem>();
        // A mirrored view turns the winding of triangles round, so front faces would be culled as
        // back faces. The flag is global to the render system and must be put back before the
        // outer camera goes on drawing.
        s.setInvertCulling(true);
        reflection->render();
        s.setInvertCulling(false);
        inside = false;
    }
    std::vector<Camera*> seen;
    // Not owned. While it is null the probe merely records the cameras it is called for.
    Camera* reflection = nullptr;
    bool inside = false;
};

TEST_F(RenderSceneGl, PreRenderHookRunsPerCameraAndCanRenderAnotherCamera) {
    GameObject& floor = makeRenderer("Floor", "plane", "Floor", {0, -1, 0});
    PreRenderProbe& probe = floor.addComponent<PreRenderProbe>();
    makeRenderer("Cube", "cube", "Red", {0, 0, 0});
    Camera& main = makeCamera("Main", {0, 1, 6});
    Camera& second = makeCamera("Second", {0, 1, 6});
    // The higher depth makes this camera draw after the main one, which fixes the order of the
    // entries checked below.
    second.depth = 1;
    second.clearFlags = CameraClearFlags::Depth;

    // The hidden camera: mirrored view through the floor plane, oblique near plane on the floor.
    Camera& mirror = makeCamera("Mirror", {0, 1, 6});
    // Switched off so that the frame does not draw it by itself. Its passes then come from the
    // probe alone.
    mirror.setEnabled(false);
    mirror.targetTexture = std::make_shared<RenderTexture>(64, 64);
    // Leaves out layer 4. The floor is not moved to that layer, so the mirror camera draws it too
    // and the probe is called a second time inside each reflection.
    mirror.cullingMask = ~(1 << 4);
    const glm::vec4 plane(0, 1, 0, 1);  // y = -1
    const glm::mat4 reflect = makeReflectionMatrix(plane);
    // Read from right to left: a world point is first reflected through the floor and then seen
    // from the main camera. The origin, for example, goes to y = -2, as far below the plane as it
    // was above.
    mirror.setWorldToCameraMatrix(main.worldToCameraMatrix() * reflect);
    const glm::mat4 view = mirror.worldToCameraMatrix();
    // Carries the floor plane into view space. The point has w = 1 and takes part in translation,
    // the normal has w = 0 and is only turned. The last component, -dot(q, m), makes the plane
    // equation zero at q.
    const glm::vec3 q = glm::vec3(view * glm::vec4(0, -1, 0, 1));
    const glm::vec3 m = glm::normalize(glm::vec3(view * glm::vec4(0, 1, 0, 0)));
    mirror.setProjectionMatrix(main.calculateObliqueMatrix(glm::vec4(m, -glm::dot(q, m))));
    probe.reflection = &mirror;

    harness->step(1);
    // Once per camera that drew the floor, each followed by the hidden camera's own pass (where
    // the probe's guard stops a nested reflection).
    ASSERT_EQ(probe.seen.size(), 4u);
    EXPECT_EQ(probe.seen[0], &main);
    EXPECT_EQ(probe.seen[1], &mirror);
    EXPECT_EQ(probe.seen[2], &second);
    EXPECT_EQ(probe.seen[3], &mirror);
    EXPECT_EQ(Camera::current(), nullptr);
    // Shows that the probe's flag did not leak out of the frame, which would turn culling round
    // for later cameras.
    EXPECT_FALSE(system->invertCulling());
    // The mirrored view shows the cube (seen from below the floor, upside down) in the texture.
    const Picture reflection = mirror.targetTexture->readPixels(0, 0, 64, 64);
    EXPECT_GT(shareOfPixels(reflection, 0, 0, 64, 64, isReddish), 0.01);
}

// Captures are requested before the step and answered during it, so the variables the callback
// refers to must live until the step returns.
TEST_F(RenderSceneGl, ScreenCaptureGetsTheFinishedFrameWithItsUi) {
    GameObject& cube = makeRenderer("Cube", "cube", "Red", {0, 0, 0}, 1.5f);
    (void)cube;
    Camera& main = makeCamera("Main", {0, 0, 5});
    // No scene data is involved: the overlay adds itself to the render system when it becomes
    // active.
    harness->engine().createObject("Overlay").addComponent<RenderTestOverlay>();
    const glm::ivec2 centre = seenAt(main, {0, 0, 0}, kHeight);
    Picture captured;
    int calls = 0;
    // The lower-left 200x70 holds the button; ask for it plus a strip of the scene.
    system->captureScreen(20, 20, 200, 70, [&](const Picture& image) {
        captured = image;
        ++calls;
    });
    harness->step(1);
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(captured.width, 200);
    ASSERT_EQ(captured.height, 70);
    EXPECT_EQ(captured.channels, 3);
    EXPECT_GT(shareOfPixels(captured, 0, 0, 200, 70, isOrange), 0.6);
    // A capture is answered once.
    harness->step(1);
    EXPECT_EQ(calls, 1);
    Picture scene;
    // Capture rectangles start at the lower left, so the row from seenAt is flipped back. The
    // cube's centre is at (160, 120), which gives a 10 x 10 square starting at (155, 115).
    system->captureScreen(centre.x - 5, kHeight - centre.y - 5, 10, 10, [&](const Picture& image) { scene = image; });
    harness->step(1);
    EXPECT_GT(shareOfPixels(scene, 0, 0, 10, 10, isReddish), 0.9);
}

// No server is attached here. A capture must still be answered, with an empty picture, or code
// waiting for its callback would wait forever.
TEST(RenderSceneHeadless, CaptureWithoutAPictureIsEmptyAndNothingNeedsGl) {
    Harness h(renderAssets());
    h.load("BoxArena");
    RenderSystem* system = h.engine().system<RenderSystem>();
    ASSERT_NE(system, nullptr);
    bool called = false;
    system->captureScreen(0, 0, 10, 10, [&](const Picture& image) {
        called = true;
        EXPECT_TRUE(image.empty());
    });
    h.step(2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(system->drawing());
    // Cameras still answer geometry questions for aiming and hit tests.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 onScreen = camera->worldToScreenPoint({0, 4, 0});
    EXPECT_GT(onScreen.x, 0.0f);
    EXPECT_LT(onScreen.x, float(camera->pixelWidth()));
    const Ray ray = camera->screenPointToRay(glm::vec2(onScreen));
    // Finds the point on the ray nearest to (0, 4, 0) by projecting onto its direction, which
    // works because that has unit length. A distance near zero means that projecting to the screen
    // and back returns to the same place.
    const glm::vec3 back = ray.origin + ray.direction * glm::dot(glm::vec3(0, 4, 0) - ray.origin, ray.direction);
    EXPECT_NEAR(glm::distance(back, glm::vec3(0, 4, 0)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace test
}  // namespace cc

namespace cc::test {
namespace {

// The enabled flag in scene data has to hold from the first frame. The test then draws the camera
// by hand, and finally switches it on to show that the normal loop picks it up.
TEST_F(RenderSceneGl, CameraSwitchedOffInSceneDataDrawsOnlyOnDemand) {
    harness->loadString(R"({"objects": [
        {"name": "Cam", "position": [0, 0, 5], "components": [{"type": "Camera", "enabled": false,
                                                               "clearFlags": 2, "backgroundColor": [0, 0, 0]}]},
        {"name": "Cube", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "Red"}]}
    ]})");
    harness->step(1);
    EXPECT_LT(shareOfPixels(server->readScreen(), 0, 0, kWidth, kHeight, isReddish), 0.001);
    Camera* camera = harness->obj("Cam").getComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->enabled());
    // The engine's step is not running here, so the test opens the frame itself before it calls
    // the camera.
    server->beginFrame();
    camera->render();
    EXPECT_GT(shareAround(server->readScreen(), {kWidth / 2, kHeight / 2}, 10, isReddish), 0.9);
    camera->setEnabled(true);
    harness->step(1);
    EXPECT_GT(shareAround(server->readScreen(), {kWidth / 2, kHeight / 2}, 10, isReddish), 0.9);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// Accepts the text colour (1, 0.85, 0.1), about 255, 217, 26. The sparks' red has a green value
// near 26 and fails, so the two are not mixed up.
bool isYellowish(const std::uint8_t* p) {
    return p[0] > 150 && p[1] > 120 && p[2] < 90;
}

TEST_F(RenderSceneGl, RawImageShowsATextureMadeInCode) {
    harness->loadString(R"({"objects": [
        {"name": "Cam", "position": [0, 0, 5], "components": [{"type": "Camera", "clearFlags": 2, "backgroundColor": [0, 0, 0]}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "Photo", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [10, 10], "sizeDelta": [100, 80]},
            {"type": "RawImage"}]}]}
    ]})");
    Picture green(4, 4, 3);
    // Starts at 1 and goes by 3, which touches the green byte of each three-channel pixel.
    for (size_t i = 1; i < green.pixels.size(); i += 3) green.pixels[i] = 230;
    auto texture = std::make_shared<Texture>(green);
    auto* raw = harness->obj("Canvas/Photo").getComponent<RawImage>();
    ASSERT_NE(raw, nullptr);
    // The raw image stores just an id. The test holds the owning pointer, and asking for an id
    // does not keep the texture alive, as the last check shows.
    raw->setTexture(system->uiTextureId(texture));
    EXPECT_EQ(system->uiTextureId(texture), raw->texture());  // one id per texture
    harness->step(1);
    // Image rows run top down: the rectangle 10..110 x 10..90 from the bottom left.
    EXPECT_GT(shareOfPixels(server->readScreen(), 15, kHeight - 85, 105, kHeight - 15, isGreenish), 0.95);
    // Once the texture is gone its id names nothing and the raw image shows its plain colour.
    texture.reset();
    harness->step(1);
    // The same area as before: 5 pixels inside the image's edges, columns 15 to 105 and rows 155
    // to 225.
    EXPECT_LT(shareOfPixels(server->readScreen(), 15, kHeight - 85, 105, kHeight - 15, isGreenish), 0.01);
}

// The mask -513 is every bit except bit 9, so the object on the Mirror layer must stay unseen
// while its twin shows. The sparks have no speed and lie on one spot, which lets a small window
// demand nearly solid red.
TEST_F(RenderSceneGl, ParticlesAndTextMeshesAreDrawnWhereTheirLayersAreSeen) {
    harness->loadString(R"({"objects": [
        {"name": "Cam", "position": [0, 0, 6], "components": [{"type": "Camera", "clearFlags": 2,
                                                               "backgroundColor": [0, 0, 0], "cullingMask": -513}]},
        {"name": "Sign", "position": [-1.5, 0, 0], "components": [{"type": "TextMesh", "text": "HH", "characterSize": 0.5,
                                                                    "color": [1, 0.85, 0.1, 1]}]},
        {"name": "Hidden", "layer": "Mirror", "position": [1.5, 1.5, 0], "components": [{"type": "TextMesh", "text": "HH",
                                                                    "characterSize": 0.5, "color": [1, 0.85, 0.1, 1]}]},
        {"name": "Sparks", "position": [1.5, -1, 0], "components": [{"type": "ParticleSystem", "burstCount": 40,
            "looping": false, "speed": [0, 0], "size": [0.6, 0.6], "sizeOverLife": [1, 1], "lifetime": [5, 5],
            "additive": false, "startColor": [1, 0.1, 0.1, 1], "endColor": [1, 0.1, 0.1, 1]}]}
    ]})");
    harness->step(3);
    const Picture shot = server->readScreen();
    Camera& camera = *harness->obj("Cam").getComponent<Camera>();
    // Letters are thin strokes with black between them, so a small share of the window is enough.
    // The sparks further down fill theirs.
    EXPECT_GT(shareAround(shot, seenAt(camera, {-1.5f, 0, 0}, kHeight), 25, isYellowish), 0.05);
    EXPECT_LT(shareAround(shot, seenAt(camera, {1.5f, 1.5f, 0}, kHeight), 25, isYellowish), 0.001);
    EXPECT_GT(shareAround(shot, seenAt(camera, {1.5f, -1, 0}, kHeight), 4, isReddish), 0.9);
}

TEST_F(RenderSceneGl, LooseSparksAndAChainsNumberAreDrawnWhereTheyHappen) {
    harness->loadString(R"({"objects": [
        {"name": "Cam", "position": [0, 0, 6], "components": [{"type": "Camera", "clearFlags": 2,
                                                               "backgroundColor": [0, 0, 0]}]}
    ]})");
    harness->step();
    auto& fx = *harness->engine().system<EffectsSystem>();
    fx.loose().burst({-1.5f, 0, 0}, {0, 0, 1}, 40);
    fx.chainBreak({1.5f, -0.6f, 0});
    fx.chainBreak({1.5f, -0.6f, 0});  // "x2"
    harness->step(3);
    const Picture shot = server->readScreen();
    Camera& camera = *harness->obj("Cam").getComponent<Camera>();
    // Ignores blue, so white, yellow and orange sparks all count as bright against the black
    // background.
    const auto bright = [](const std::uint8_t* p) { return p[0] > 120 && p[1] > 90; };
    EXPECT_GT(shareAround(shot, seenAt(camera, {-1.5f, 0, 0}, kHeight), 30, bright), 0.01);
    // Takes the position from the pop itself, so the test does not depend on where the number has
    // got to after three steps.
    EXPECT_GT(shareAround(shot, seenAt(camera, fx.loose().pops()[0].position(), kHeight), 20, isYellowish), 0.02);
    EXPECT_LT(shareAround(shot, seenAt(camera, {0, 1.5f, 0}, kHeight), 20, bright), 0.001);  // nothing elsewhere
}

TEST_F(RenderSceneGl, CanvasOfTextsPanelsAndDrawnSpritesIsOneDraw) {
    // The canvas lays itself out from the UI system's size, which is separate from the render
    // system's size given in SetUp. Both must match for the pixel positions below.
    harness->engine().system<UiSystem>()->setScreenSize({kWidth, kHeight});
    harness->loadString(R"({"objects": [
        {"name": "Cam", "position": [0, 0, 6], "components": [{"type": "Camera", "clearFlags": 2,
                                                               "backgroundColor": [0.5, 0.5, 0.5]}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "Freeze", "components": [
            {"type": "RectTransform", "anchoredPosition": [-80, 0], "sizeDelta": [100, 100]},
            {"type": "Image", "sprite": "bonus_freeze"}]},
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 90], "sizeDelta": [300, 40]},
            {"type": "Text", "text": "Freeze", "fontSize": 24}]},
          {"name": "Panel", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, -90], "sizeDelta": [200, 40]},
            {"type": "Image", "color": [0.2, 0.3, 0.8, 1], "cornerRadius": 10, "shadowSize": 6}]},
          {"name": "Bomb", "components": [
            {"type": "RectTransform", "anchoredPosition": [80, 0], "sizeDelta": [100, 100]},
            {"type": "Image", "sprite": "bonus_bomb"}]}]}
    ]})");
    harness->step(2);
    // Two sprites, a text and a rounded panel with a shadow go out together, which holds only
    // while they can share one texture and one shader.
    EXPECT_EQ(server->stats().uiDrawCalls, 1);
    const Picture shot = server->readScreen();
    // Picture rows run top down; the canvas is centred on the 320x240 screen.
    const std::uint8_t* snowflake = shot.at(kWidth / 2 - 80, kHeight / 2);
    const std::uint8_t* bomb = shot.at(kWidth / 2 + 80, kHeight / 2 + 10);
    // The grey behind is about 128 in each channel. The snowflake must be clearly above that and
    // the bomb clearly below, so neither check passes when its sprite is missing.
    EXPECT_GT(snowflake[0], 170);  // the snowflake's pale blue, not the grey behind
    EXPECT_GT(snowflake[2], 230);
    EXPECT_LT(bomb[0], 90);
}

}  // namespace
}  // namespace cc::test
