/*
 * Runs small scenes through a stepped harness and checks where the camera ends up, how fast time
 * runs and what the back button and canvas show. Tests load a level, set request flags or call a
 * static entry point such as Shake or CameraAnimMove, step the engine, then compare poses with
 * named points of the level. Much of the state sits in static members reached by class name, so a
 * level must be loaded before they are read, and several tests check that a new load does not
 * inherit old requests. Framing, vector and rotation helpers are tested directly, without a scene.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include "features/walking_cannon_control.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/device/device_info.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "presentation/camera_control.h"
#include "presentation/camera_effects.h"
#include "presentation/camera_glide.h"
#include "presentation/camera_menu.h"
#include "presentation/camera_orientation.h"
#include "presentation/camera_shake.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// The camera's animator: the move plays one second, then the camera rests.
const char* kCameraController = R"({
  "parameters": [{"name": "NewMoveCam", "type": "trigger"}],
  "default": "idle",
  "clips": {"move": {"length": 1.0}},
  "states": [{"name": "idle"}, {"name": "NewMoveCam", "clip": "move"}],
  "transitions": [
    {"from": "*", "to": "NewMoveCam", "when": ["NewMoveCam"]},
    {"from": "NewMoveCam", "to": "idle", "exitTime": 1.0}]
})";

// The canvas animator: the film bands play briefly, then the canvas rests.
const char* kCanvasController = R"({
  "parameters": [{"name": "FilmBands", "type": "trigger"}],
  "default": "idle",
  "clips": {"bands": {"length": 0.2}},
  "states": [{"name": "idle"}, {"name": "FilmBands", "clip": "bands"}],
  "transitions": [
    {"from": "*", "to": "FilmBands", "when": ["FilmBands"]},
    {"from": "FilmBands", "to": "idle", "exitTime": 1.0}]
})";

// The level's camera rig: root child 0 holds the viewing point; the mount,
// under a parent turned round so its -z is behind the cannon, holds the
// camera (0), a spare (1) and the home point (2). A buttons panel with the
// back-to-cannon-camera button at 3, and the canvas with its animator.
std::string cameraLevel(const std::string& effectFields = "") {
    // effectFields is pasted right after the type of RotateEffectsCamera, inside the same JSON
    // object, so a non-empty value must begin with a comma, as in `, "StartPosBool": true`. An
    // empty string leaves the component with its default fields.
    return R"({"objects": [
  {"name": "Level", "children": [
    {"name": "CameraPoints", "children": [
      {"name": "ViewPoint", "position": [12, 9, -6], "rotation": [-35, 60, 0]}]},
    {"name": "Cannon", "position": [0, 1.3, 0], "children": [
      {"name": "MountTurn", "rotation": [0, 180, 0], "children": [
        {"name": "CameraMount", "position": [0, 3.69, -2.45], "children": [
          {"name": "Main Camera", "components": [
            {"type": "Camera"}, {"type": "Animator", "controller": "camera_moves"},
            {"type": "CameraControl", "PointCameraCannon": {"ref": ".."}},
            {"type": "RotateEffectsCamera")" +
           effectFields + R"(},
            {"type": "CameraShakeScript"}]},
          {"name": "Spare"},
          {"name": "Home", "position": [0, 0.8, -1.5], "rotation": [-12, 180, 0]}]}]}]}]},
  {"name": "Buttons", "components": [{"type": "ButtonsControl"}], "children": [
    {"name": "b0"}, {"name": "b1"}, {"name": "b2"}, {"name": "BackCamera", "active": false}]},
  {"name": "Canvas", "components": [{"type": "Animator", "controller": "film_bands"},
                                    {"type": "AnimatorCanvasControl"}]},
  {"name": "MenuCamera", "components": [{"type": "Camera"}, {"type": "cameraMenu"}]}
]})";
}

// Gives the angle in radians. A quaternion and its negative are the same rotation, hence the abs;
// rounding can push the dot product just above 1, where acos gives NaN, hence the min. Float
// precision near 1 is coarse here: a dot product two float steps below 1 already reads as about
// 0.00098, so the 1e-3 limit used by the tests leaves room for little more than rounding.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b)))));
}

// Keeps one engine and the loaded camera for a test. Nothing is loaded by the constructor, so a
// test must call load() before using an accessor.
class CameraRig : public ::testing::Test {
protected:
    // The level refers to both controllers by name, so they are put in the library here, ahead of
    // the first load().
    CameraRig() {
        auto& lib = h.engine().system<AnimationSystem>()->library();
        lib.addController("camera_moves", kCameraController);
        lib.addController("film_bands", kCanvasController);
    }
    // May be called repeatedly in one test. The camera pointer is looked up again after each load,
    // since the former level's object must not be used once another level has replaced it.
    void load(const std::string& effectFields = "") {
        h.loadString(cameraLevel(effectFields), "CameraLevel");
        camera_ = &h.obj("Level/Cannon/MountTurn/CameraMount/Main Camera");
    }
    // Held by pointer: the walking cannon takes the camera to other parents.
    GameObject& camera() { return *camera_; }
    // Looked up by path on each call, which works because the tests leave the mount, home and
    // viewing points under their parents; the camera itself does not stay put.
    GameObject& mount() { return h.obj("Level/Cannon/MountTurn/CameraMount"); }
    GameObject& home() { return h.obj("Level/Cannon/MountTurn/CameraMount/Home"); }
    GameObject& viewPoint() { return h.obj("Level/CameraPoints/ViewPoint"); }
    // Goes through the static reference held by ButtonsControl, so it also depends on that
    // component having found its button in the loaded level.
    GameObject& backButton() { return *ButtonsControl::trButtonBackCamera.get().get(); }
    RotateEffectsCamera& effects() { return *camera().getComponent<RotateEffectsCamera>(); }
    // Measured in world space, so it holds whatever parent the camera has at the moment.
    float distanceTo(const GameObject& target) {
        return glm::length(camera().transform().position() - target.transform().position());
    }
    float timeScale() { return h.engine().time().timeScale; }
    float fixedStep() { return h.engine().time().fixedStep; }

    Harness h;
    GameObject* camera_ = nullptr;
};

TEST_F(CameraRig, CameraStartsFarOffAndGlidesHomeBehindTheCannon) {
    load();
    // The creation hook puts the camera at its starting point in the mount's space.
    EXPECT_EQ(camera().transform().localPosition(), RotateEffectsCamera::kStartLocalPosition);
    EXPECT_EQ(RotateEffectsCamera::pointCamCannon.get().get(), &home());
    EXPECT_EQ(effects().pointCamRotate.get(), &viewPoint());
    EXPECT_EQ(RotateEffectsCamera::CamMain.get().get(), camera().getComponent<Camera>());
    EXPECT_EQ(RotateEffectsCamera::tr.get().get(), &camera());

    const float start = distanceTo(home());
    // Guards the loop below: if the camera began near home, the check that it keeps approaching
    // would prove little.
    ASSERT_GT(start, 50.0f);
    float last = start;
    // A step is about 0.01 s, as the 0.5 s shake lasting 50 frames further down shows, so this
    // covers about 3 s. The distance may not grow from one frame to the next beyond 1e-4 of
    // rounding, which rules out overshoot as well as a detour.
    for (int frame = 0; frame < 300; ++frame) {
        h.step();
        const float d = distanceTo(home());
        ASSERT_LE(d, last + 1e-4f) << "frame " << frame;
        last = d;
    }
    EXPECT_LT(distanceTo(home()), 1e-3f);
    EXPECT_LT(angleBetween(camera().transform().rotation(), home().transform().rotation()), 1e-3f);
    // Home: no back button, the film bands may play, full speed.
    EXPECT_FALSE(backButton().activeSelf());
    EXPECT_TRUE(AnimatorCanvasControl::AnimPlay.get());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(fixedStep(), 0.02f);
}

TEST_F(CameraRig, ViewingPointShowsTheBackButtonAndPlaysTheFilmBandsOnce) {
    // The flag is given as a field of the level, so the camera heads for the viewing point from
    // the first frame instead of going home first.
    load(R"(, "StartPosBool": true)");
    h.stepSeconds(3.0);
    EXPECT_LT(distanceTo(viewPoint()), 1e-3f);
    EXPECT_LT(angleBetween(camera().transform().rotation(), viewPoint().transform().rotation()), 1e-3f);
    EXPECT_TRUE(backButton().activeSelf());
    // AnimPlay works as a latch: true while the bands may still be fired, false once they have
    // been, and true again when the camera goes back to the cannon.
    EXPECT_FALSE(AnimatorCanvasControl::AnimPlay.get());
    // Fired once on the way out: the bands played and the canvas is at rest again.
    EXPECT_EQ(AnimatorCanvasControl::AnimCanvas->currentStateName(), "idle");

    // Back to the cannon.
    effects().StartPosBool = false;
    // The same three seconds are enough for the way back, which must also undo the button and the
    // latch.
    h.stepSeconds(3.0);
    EXPECT_LT(distanceTo(home()), 1e-3f);
    EXPECT_FALSE(backButton().activeSelf());
    EXPECT_TRUE(AnimatorCanvasControl::AnimPlay.get());
}

TEST_F(CameraRig, LastBoxSlowsTimeAndFliesToTheViewersSideOfTheBox) {
    load();
    h.stepSeconds(1.0);
    const glm::vec3 box(3.0f, 0.5f, -22.0f);
    // Five units along +z from the box: (3, 0.5, -22) becomes (3, 0.5, -17), which lies between
    // the box and the cannon near z = 0.
    const glm::vec3 target = box + glm::vec3(0.0f, 0.0f, 5.0f);
    // The position is written before the flag that starts the flight, so the effect has a valid
    // target from its first frame.
    RotateEffectsCamera::pos = box;
    RotateEffectsCamera::LastBoxAnimBool = true;
    const float before = glm::length(camera().transform().position() - target);
    // Three frames are about 0.03 s, long enough for a physics step of 0.02 s, and it is the
    // physics step that applies the new scale.
    h.step(3);
    EXPECT_FLOAT_EQ(timeScale(), 0.05f);
    // The fixed step shrinks with the time scale: 0.02 * 0.05 = 0.001. A frame of 0.01 s then
    // advances the game by 0.0005 s, so there is still one physics step per two frames, as at full
    // speed.
    EXPECT_NEAR(fixedStep(), 0.001f, 1e-7f);

    h.stepSeconds(1.0);
    const float after = glm::length(camera().transform().position() - target);
    EXPECT_LT(after, before * 0.7f);
    // It keeps going for the rest of the level, still in slow motion.
    h.stepSeconds(20.0);
    // At scale 0.05 the twenty seconds stepped above are about one second of game time. The
    // position is printed on failure because the distance alone would not tell which way the
    // camera went.
    EXPECT_LT(glm::length(camera().transform().position() - target), 0.05f)
        << glm::to_string(camera().transform().position());
    // Confirms the side as well as the distance: a camera behind the box would have a z below -22.
    EXPECT_GT(camera().transform().position().z, box.z);
    EXPECT_FLOAT_EQ(timeScale(), 0.05f);
    EXPECT_NEAR(fixedStep(), 0.001f, 1e-7f);
}

// One row of the time scale table. slowMotionField is written into the level's JSON, while the two
// walking cannon values are static flags set once the level exists; scale and step are the
// expected results.
struct TimeScaleCase {
    const char* name;
    bool slowMotionField;
    bool walkingCannonDrives;
    bool walkingCannonSlowMo;
    float scale;
    float step;
};

// The third row is the telling one: the level asks for slow motion, but while the walking cannon
// drives the camera that field is ignored and SlowMoCannonWalk decides instead.
TEST_F(CameraRig, EveryPhysicsStepSetsTheTimeScaleOfTheRunningEffect) {
    const TimeScaleCase cases[] = {
        {"no effect", false, false, false, 1.0f, 0.02f},
        {"slow motion", true, false, false, 0.05f, 0.001f},
        {"walking cannon, no slow motion", true, true, false, 1.0f, 0.02f},
        {"walking cannon slow motion", false, true, true, 0.05f, 0.001f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.slowMotionField ? R"(, "SlowMotionBool": true)" : "");
        // Both flags are written for every row, false included, so no row depends on what the
        // previous one left. Writing them after load() keeps level creation from overwriting them.
        RotateEffectsCamera::OffCannonRotationEffects = c.walkingCannonDrives;
        RotateEffectsCamera::SlowMoCannonWalk = c.walkingCannonSlowMo;
        // Whatever another behaviour left behind is replaced at the next step.
        h.engine().setTimeScale(0.4f);
        // Neither 0.4 nor 0.013 is an expected value in the table, so a row cannot pass just
        // because nothing was written.
        h.engine().setFixedStep(0.013f);
        const uint64_t steps = h.engine().time().physicsStepCount;
        h.step(5);
        // Without a physics step the checks below would say nothing about the rule. Five frames at
        // scale 0.4 give about 5 * 0.01 * 0.4 = 0.02 s of game time, more than the 0.013 s one
        // step needs.
        ASSERT_GT(h.engine().time().physicsStepCount, steps);
        EXPECT_FLOAT_EQ(timeScale(), c.scale);
        EXPECT_NEAR(fixedStep(), c.step, 1e-7f);
    }
}

TEST_F(CameraRig, FreezeButtonStopsTimeForTheLevelOnly) {
    load();
    h.stepSeconds(0.5);
    // Looked up by name in the registry rather than called as a member, which also checks that the
    // operation is registered under that name.
    const OpDesc* op = Registry::instance().find("RotateEffectsCamera")->findOp("ButtonSlowMoBool");
    ASSERT_NE(op, nullptr);
    op->call(effects(), OpArg::none());
    h.step(2);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    const glm::vec3 frozenAt = camera().transform().position();
    const uint64_t steps = h.engine().time().physicsStepCount;
    h.stepSeconds(2.0);
    // At scale 0 no physics step runs, so the code that sets the scale in each physics step gets
    // no chance to lift the freeze. Something outside it has to restart time, here the menu scene.
    EXPECT_EQ(h.engine().time().physicsStepCount, steps);
    EXPECT_EQ(camera().transform().position(), frozenAt);

    // The menu restarts time; the next level is not frozen by the earlier press.
    h.loadString(R"({"objects": [{"name": "MenuCamera", "components": [{"type": "Camera"}, {"type": "cameraMenu"}]}]})",
                 "Menu");
    h.step();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(h.device().targetFrameRate(), 60);
    load();
    // The flag is static and would outlive the level it was pressed in; loading a level has to
    // clear it, or the ten frames below would stay at scale 0.
    EXPECT_FALSE(RotateEffectsCamera::ButtonSlowMo.get());
    h.step(10);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(CameraRig, WalkingCannonCarriesTheCameraAndCirclesItsPivots) {
    load();
    // A walking cannon whose child 5 carries the camera, with its home at 2,
    // and the two pivots somewhere in the level.
    GameObject& walker = h.engine().createObject("WalkingCannon");
    walker.transform().setPosition({-4, 0, -3});
    walker.transform().setLocalEulerAngles({0, 40, 0});
    // Fillers for children 0 to 4, which put CameraHolder at index 5. h0 and h1 do the same for
    // WalkHome at index 2 of the holder. The indices matter, not the names.
    for (int i = 0; i < 5; ++i) h.engine().createObject("part", &walker);
    GameObject& holder = h.engine().createObject("CameraHolder", &walker);
    h.engine().createObject("h0", &holder);
    h.engine().createObject("h1", &holder);
    GameObject& walkHome = h.engine().createObject("WalkHome", &holder);
    walkHome.transform().setLocalPosition({0, 2, 4});
    walkHome.transform().setLocalEulerAngles({-20, 0, 0});
    GameObject& bombPivot = h.engine().createObject("BombPivot");
    bombPivot.transform().setPosition({5, 3, -10});
    bombPivot.transform().setLocalEulerAngles({-10, 90, 0});
    GameObject& boxesPivot = h.engine().createObject("BoxesPivot");
    boxesPivot.transform().setPosition({-6, 4, -15});
    boxesPivot.transform().setLocalEulerAngles({-25, -70, 0});

    // The cannon is assigned before the flag that hands it the camera, because the camera looks
    // for its new parent there.
    WalkingCannonControl::Cannon = &walker;
    RotateEffectsCamera::OffCannonRotationEffects = true;
    h.stepSeconds(3.0);
    EXPECT_EQ(camera().parent(), &holder);
    EXPECT_EQ(RotateEffectsCamera::pointCamCannon.get().get(), &walkHome);
    // Local values are enough here: the parent was just checked to be the holder, which is also
    // the parent of walkHome.
    EXPECT_LT(glm::length(camera().transform().localPosition() - walkHome.transform().localPosition()), 1e-3f);
    EXPECT_LT(angleBetween(camera().transform().localRotation(), walkHome.transform().localRotation()), 1e-3f);
    EXPECT_FALSE(backButton().activeSelf());
    EXPECT_TRUE(AnimatorCanvasControl::AnimPlay.get());

    // Around a bomb: the world rotation of the pivot, its own local position.
    RotateAroundControl::ChildRotatePointTransform = &bombPivot;
    // Requested after the pivot is set, for the same reason as the cannon above.
    RotateEffectsCamera::StartPosBoolCannonWalk = true;
    h.stepSeconds(3.0);
    EXPECT_EQ(camera().parent(), &bombPivot);
    EXPECT_LT(angleBetween(camera().transform().rotation(), bombPivot.transform().rotation()), 1e-3f);
    // The pivot's local position is reused as the camera's local position under that pivot, so the
    // camera does not sit on it. With (5, 3, -10) it ends about 11.6 units away from the pivot,
    // since 25 + 9 + 100 = 134.
    EXPECT_LT(glm::length(camera().transform().localPosition() - bombPivot.transform().localPosition()), 1e-3f);
    EXPECT_TRUE(backButton().activeSelf());
    EXPECT_FALSE(AnimatorCanvasControl::AnimPlay.get());
    // The home point stays the walking cannon's while the pivot has too few children.
    EXPECT_EQ(RotateEffectsCamera::pointCamCannon.get().get(), &walkHome);

    // Around a box group: world pose of the pivot.
    RotateEffectsCamera::StartPosBoolCannonWalk = false;
    // The bomb request is withdrawn first, so the two pivots do not compete for the camera.
    RotateAroundBoxesControl::ChildRotatePointTransform = &boxesPivot;
    RotateEffectsCamera::StartPosAnimBoxesBoolCannonWalk = true;
    h.stepSeconds(3.0);
    EXPECT_EQ(camera().parent(), &boxesPivot);
    // Unlike the bomb case, the camera lands on the pivot itself, so its local position under this
    // parent ends near zero.
    EXPECT_LT(glm::length(camera().transform().position() - boxesPivot.transform().position()), 1e-3f);
    EXPECT_LT(angleBetween(camera().transform().rotation(), boxesPivot.transform().rotation()), 1e-3f);
    EXPECT_TRUE(backButton().activeSelf());

    // Both requests over: back onto the walking cannon.
    RotateEffectsCamera::StartPosAnimBoxesBoolCannonWalk = false;
    // With no pivot requested the walking cannon still drives the camera, so it returns to the
    // holder and not to the mount it was loaded under.
    h.stepSeconds(3.0);
    EXPECT_EQ(camera().parent(), &holder);
    EXPECT_LT(glm::length(camera().transform().localPosition() - walkHome.transform().localPosition()), 1e-3f);
    EXPECT_FALSE(backButton().activeSelf());
    EXPECT_TRUE(AnimatorCanvasControl::AnimPlay.get());
}

TEST(CameraFraming, OrientationTable) {
    struct Case {
        ScreenOrientation orientation;
        bool changesLevelCamera;
        float levelFov;
        bool landscapeMount;
        bool changesMenuCamera;
        float menuFov;
    };
    // Where a camera is not changed the function returns an empty optional, and the zeros and
    // false in those rows are fillers that are not compared.
    const Case cases[] = {
        {ScreenOrientation::LandscapeLeft, true, 60.0f, true, true, 60.0f},
        {ScreenOrientation::Portrait, true, 85.4f, false, true, 78.0f},
        {ScreenOrientation::LandscapeRight, false, 0, false, false, 0},
        {ScreenOrientation::PortraitUpsideDown, false, 0, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        const auto level = levelCameraFraming(c.orientation);
        // An ASSERT, so that the row stops here if a value is present where none is expected or
        // the other way round.
        ASSERT_EQ(level.has_value(), c.changesLevelCamera);
        if (level) {
            EXPECT_FLOAT_EQ(level->fieldOfView, c.levelFov);
            EXPECT_EQ(level->landscape, c.landscapeMount);
        }
        const auto menu = menuCameraFieldOfView(c.orientation);
        ASSERT_EQ(menu.has_value(), c.changesMenuCamera);
        if (menu) {
            EXPECT_FLOAT_EQ(*menu, c.menuFov);
        }
    }
}

TEST_F(CameraRig, TurningTheScreenReframesLevelAndMenuCameras) {
    load();
    // The references stay usable through the loop because the screen changes without a new level
    // being loaded.
    Camera& level = *camera().getComponent<Camera>();
    Camera& menu = *h.obj("MenuCamera").getComponent<Camera>();
    struct Step {
        ScreenSize screen;
        float levelFov;
        glm::vec3 mountAt;
        float menuFov;
    };
    // The third row is portrait again at another resolution and shape, and must give the same
    // framing as the first: orientation decides, not the pixel count. The mount moves along z
    // alone, between -2.45 and -1.15.
    const Step steps[] = {
        {{720, 1280}, 85.4f, {0.0f, 3.69f, -1.15f}, 78.0f},
        {{1280, 720}, 60.0f, {0.0f, 3.69f, -2.45f}, 60.0f},
        {{1080, 2340}, 85.4f, {0.0f, 3.69f, -1.15f}, 78.0f},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.screen.width) + "x" + std::to_string(s.screen.height));
        h.device().setScreenSize(s.screen);
        // One frame is enough: the new framing is set at once, not glided to.
        h.step();
        EXPECT_FLOAT_EQ(level.fieldOfView, s.levelFov);
        EXPECT_EQ(mount().transform().localPosition(), s.mountAt);
        EXPECT_FLOAT_EQ(menu.fieldOfView, s.menuFov);
    }
}

TEST_F(CameraRig, CameraMoveIsNotRestartedWhileItPlays) {
    load();
    Animator& anim = *camera().getComponent<Animator>();
    EXPECT_EQ(CameraControl::AnimShakeCam.get().get(), &anim);
    CameraControl::CameraAnimMove();
    h.step();
    ASSERT_EQ(anim.currentStateName(), "NewMoveCam");
    // Half a second of the one-second clip, so normalizedTime should be near 0.5.
    h.step(50);
    const float halfway = anim.normalizedTime();
    ASSERT_GT(halfway, 0.4f);
    CameraControl::CameraAnimMove();
    h.step();
    EXPECT_EQ(anim.currentStateName(), "NewMoveCam");
    // The state name would be the same after a restart; progress beyond the halfway value is what
    // shows that the second request was ignored.
    EXPECT_GT(anim.normalizedTime(), halfway);
    // The raw trigger would restart it: the guard above is what kept it going.
    anim.setTrigger("NewMoveCam");
    // The controller's transition from "*" also matches NewMoveCam itself, so a bare trigger
    // enters the state anew and sets its time back to the start.
    h.step();
    EXPECT_LT(anim.normalizedTime(), 0.1f);
    // Once over, the next request plays it again.
    h.stepSeconds(1.5);
    ASSERT_EQ(anim.currentStateName(), "idle");
    CameraControl::CameraAnimMove();
    h.step();
    EXPECT_EQ(anim.currentStateName(), "NewMoveCam");
}

// --- shake ---

const char* kShakeScene = R"({"objects": [{"name": "Rig", "position": [4, 0, 0], "children": [
  {"name": "Cam", "position": [1, 2, 3], "components": [{"type": "Camera"}, {"type": "CameraShakeScript"}]}]}]})";

// The parent stands at (4, 0, 0), so the camera's local (1, 2, 3) differs from its world (5, 2,
// 3), and mixing up the two spaces would show.
class CameraShake : public ::testing::Test {
protected:
    // The single step lets the shake component start before a test calls the static Shake.
    CameraShake() {
        h.loadString(kShakeScene, "Shake");
        h.step();
    }
    Transform& cam() { return h.obj("Rig/Cam").transform(); }
    Harness h;
};

TEST_F(CameraShake, ModesMoveOnlyTheirAxesFadeOutAndEndAtRest) {
    using M = CameraShakeScript::ShakeMode;
    struct Case {
        M mode;
        bool x, y, z;
    };
    const Case cases[] = {
        {M::OnlyX, true, false, false}, {M::OnlyY, false, true, false}, {M::OnlyZ, false, false, true},
        {M::XY, true, true, false},     {M::XZ, true, false, true},     {M::XYZ, true, true, true},
    };
    const glm::vec3 rest(1, 2, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The cases share one camera, so each relies on the previous shake having returned it
        // exactly to rest.
        ASSERT_EQ(cam().localPosition(), rest);
        const float power = 1.0f;
        CameraShakeScript::Shake(0.5f, power, c.mode);
        glm::vec3 reach(0.0f);
        int frames = 0;
        // Progress is read from the static shake state. The limit of 100 frames turns a shake that
        // does not end into a failed frame count below instead of a hang.
        while (CameraShakeScript::elapsed.get() < CameraShakeScript::i_Duration.get() && frames < 100) {
            h.step();
            ++frames;
            const glm::vec3 off = cam().localPosition() - rest;
            if (!c.x) {
                // Compared exactly, not within a tolerance: an axis outside the mode must not be
                // touched.
                EXPECT_EQ(off.x, 0.0f);
            }
            if (!c.y) {
                EXPECT_EQ(off.y, 0.0f);
            }
            if (!c.z) {
                EXPECT_EQ(off.z, 0.0f);
            }
            // At most the power at the start, shrinking as the shake runs out.
            EXPECT_LE(glm::length(off), power * (1.0f - CameraShakeScript::percentComplete.get()) + 1e-5f);
            // Keeps the largest swing per axis, since a single frame may happen to lie near zero
            // even on an axis that shakes.
            reach = glm::max(reach, glm::abs(off));
        }
        // 0.5 s at 0.01 s a frame is 50 frames; one more or less allows for rounding in the summed
        // time.
        EXPECT_NEAR(frames, 50, 1);
        if (c.x) {
            EXPECT_GT(reach.x, 0.2f);
        }
        if (c.y) {
            EXPECT_GT(reach.y, 0.2f);
        }
        if (c.z) {
            EXPECT_GT(reach.z, 0.2f);
        }
        EXPECT_EQ(CameraShakeScript::percentComplete.get(), 1.0f);
        EXPECT_EQ(cam().localPosition(), rest);
        // Finished: later frames leave the camera alone.
        h.step(5);
        EXPECT_EQ(cam().localPosition(), rest);
    }
}

TEST_F(CameraShake, ShakeWithoutAModeShakesEveryAxis) {
    CameraShakeScript::Shake(0.5f, 2.0f);
    EXPECT_EQ(CameraShakeScript::i_Mode.get(), CameraShakeScript::XYZ);
    h.step();
    const glm::vec3 off = cam().localPosition() - glm::vec3(1, 2, 3);
    EXPECT_NE(off.x, 0.0f);
    EXPECT_NE(off.y, 0.0f);
    EXPECT_NE(off.z, 0.0f);
    // The limit applies to the length of the whole offset, not to each axis separately, so shaking
    // three axes is no stronger than shaking one.
    EXPECT_LE(glm::length(off), 2.0f);
}

TEST_F(CameraShake, ASecondShakeKeepsTheFirstRestingPlace) {
    const glm::vec3 rest(1, 2, 3);
    CameraShakeScript::Shake(0.5f, 1.0f, CameraShakeScript::OnlyY);
    h.step(10);
    // The camera has to be off its resting place here, or the check of originalPos after the
    // second call could not tell a kept value from a newly taken one.
    ASSERT_NE(cam().localPosition(), rest);
    CameraShakeScript::Shake(0.3f, 2.0f, CameraShakeScript::XYZ);
    // Taking the current position instead would store a displaced point, and the camera would
    // settle there for good.
    EXPECT_EQ(CameraShakeScript::originalPos.get(), rest);
    h.stepSeconds(0.5);
    EXPECT_EQ(cam().localPosition(), rest);

    // Once finished, a new shake rests where the camera is now.
    cam().setLocalPosition({5, 5, 5});
    // The first shake has run out, so this call takes the current (5, 5, 5) as its resting place.
    CameraShakeScript::Shake(0.2f, 1.0f, CameraShakeScript::OnlyX);
    EXPECT_EQ(CameraShakeScript::originalPos.get(), glm::vec3(5, 5, 5));
    h.stepSeconds(0.3);
    EXPECT_EQ(cam().localPosition(), glm::vec3(5, 5, 5));
}

TEST_F(CameraShake, ShakeCutShortByLeavingTheLevelDoesNotMoveTheNextCamera) {
    // About 4.9 s of this shake are still to run when the level changes. Its progress is static,
    // so unless it is ended it would pull the next camera towards (1, 2, 3).
    CameraShakeScript::Shake(5.0f, 1.0f);
    h.step(10);
    h.loadString(R"({"objects": [{"name": "Rig", "children": [
      {"name": "Cam", "position": [7, 7, 7], "components": [{"type": "Camera"}, {"type": "CameraShakeScript"}]}]}]})",
                 "Next");
    h.step(20);
    EXPECT_EQ(cam().localPosition(), glm::vec3(7, 7, 7));
    EXPECT_EQ(CameraShakeScript::percentComplete.get(), 1.0f);
}

// An explosion's animation shakes the camera through an event bound to Shake;
// a malformed argument is a data error at load, not a silent no-op.
TEST(CameraShakeBinding, AnAnimationEventShakesTheCameraInTheGivenMode) {
    Harness h;
    auto& lib = h.engine().system<AnimationSystem>()->library();
    // The event sits at time 0, so the shake begins as the clip does, and its three arguments are
    // duration, power and mode; mode 1 is OnlyY, as checked below.
    lib.addController("boom", R"({
      "parameters": [{"name": "boom", "type": "trigger"}],
      "default": "idle",
      "clips": {"boom": {"length": 0.1, "events": [{"time": 0.0, "target": "Cam", "call": "CameraShakeScript.Shake",
                                                       "arg": [0.5, 1.0, 1]}]}},
      "states": [{"name": "idle"}, {"name": "boom", "clip": "boom"}],
      "transitions": [{"from": "idle", "to": "boom", "when": ["boom"]}]})");
    h.loadString(R"({"objects": [{"name": "Rig", "components": [{"type": "Animator", "controller": "boom"}],
      "children": [{"name": "Cam", "position": [1, 2, 3],
                    "components": [{"type": "Camera"}, {"type": "CameraShakeScript"}]}]}]})",
                 "Boom");
    h.step();
    const glm::vec3 rest(1, 2, 3);
    Transform& cam = h.obj("Rig/Cam").transform();
    h.obj("Rig").getComponent<Animator>()->setTrigger("boom");
    float reachY = 0.0f;
    // Twenty frames are about 0.2 s, well inside the 0.5 s shake, and the largest y offset is
    // kept.
    for (int f = 0; f < 20; ++f) {
        h.step();
        const glm::vec3 off = cam.localPosition() - rest;
        EXPECT_EQ(off.x, 0.0f);
        EXPECT_EQ(off.z, 0.0f);
        reachY = std::max(reachY, std::abs(off.y));
    }
    EXPECT_GT(reachY, 0.1f);
    EXPECT_EQ(CameraShakeScript::i_Duration.get(), 0.5f);
    EXPECT_EQ(CameraShakeScript::i_Mode.get(), CameraShakeScript::OnlyY);
    h.stepSeconds(0.5);
    EXPECT_EQ(cam.localPosition(), rest);

    // A button gives the two-value form, which shakes every axis.
    const std::string button = R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"},
      {"type": "CameraShakeScript"}, {"type": "Button", "onClick": [
        {"target": ".", "component": "CameraShakeScript", "op": "Shake", "arg": ARG}]}]}]})";
    // Works on a copy of the template, so it can be used repeatedly. The search is case-sensitive
    // and skips the lower-case "arg" key to find the placeholder.
    auto withArg = [&](const std::string& arg) {
        std::string s = button;
        return s.replace(s.find("ARG"), 3, arg);
    };
    EXPECT_NO_THROW(h.loadString(withArg("[0.4, 2]"), "ShakeButton"));
    // In order: a bare number, too few values, too many, a string for the power, and a fractional
    // mode. The exception must come from loading; the button is not clicked.
    for (const char* bad : {"0.5", "[0.5]", "[0.5, 1, 2, 3]", "[0.5, \"hard\"]", "[0.5, 1, 1.5]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(h.loadString(withArg(bad), "ShakeButton"), std::exception);
    }
}

// --- the level rig's camera ---

// The level opens on its viewing point with the film bands and the way back
// to the cannon; the button takes the camera back at once, and without it the
// camera comes back by itself.
TEST(LevelCamera, OpensOnTheViewingPointAndTheBackButtonReturnsToTheCannon) {
    for (bool tapBack : {true, false}) {
        SCOPED_TRACE(tapBack ? "back button" : "by itself");
        // A new harness per pass, so the return by itself starts from the opening view and not
        // from where the button pass ended.
        Harness h(gameAssets());
        h.loadString(rigLevel(20), "1");
        h.stepSeconds(1.0);
        RotateEffectsCamera& cam = *h.obj("StandardLevel/CameraBase/CameraMount/Main Camera").getComponent<RotateEffectsCamera>();
        GameObject& back = h.obj("StandardLevel/Canvas/ButtonsPanel/BackCameraButton");
        EXPECT_TRUE(cam.StartPosBool);
        EXPECT_TRUE(back.activeSelf());
        // The top band must have slid down into view, which shows that the animation really moved
        // it and not just that it was triggered.
        EXPECT_LT(h.obj("StandardLevel/Canvas/HudImages/FilmBands/Top").getComponent<RectTransform>()->anchoredPosition.y,
                  -40.0f);
        const glm::vec3 view = h.obj("StandardLevel/CameraPoints/ViewPoint").transform().position();
        // A wide limit, because after one second the camera may still be gliding towards the
        // viewing point.
        EXPECT_LT(glm::distance(CameraControl::AnimShakeCam->gameObject().transform().position(), view), 20.0f);
        if (tapBack) {
            h.tap("StandardLevel/Canvas/ButtonsPanel/BackCameraButton");
        } else {
            // Together with the first second this makes four seconds from the start, by which time
            // the camera has to have dropped the request itself.
            h.stepSeconds(3.0);
        }
        EXPECT_FALSE(cam.StartPosBool);
        // Time for the glide home; StartPosBool is cleared at the start of the return, not at its
        // end.
        h.stepSeconds(2.0);
        EXPECT_FALSE(back.activeSelf());
        const glm::vec3 home = h.obj("StandardLevel/CameraBase/CameraMount/HomePoint").transform().position();
        EXPECT_LT(glm::distance(CameraControl::AnimShakeCam->gameObject().transform().position(), home), 0.5f);
    }
}

// The camera move jolts the camera and slows the game for a moment.
TEST(LevelCamera, TheCameraMoveShakesAndBrieflySlowsTheGame) {
    Harness h(gameAssets());
    h.loadString(rigLevel(20), "1");
    // Lets the opening view end and the camera get home, which the test above allows 1 + 3 + 2 = 6
    // s for. The move is then measured from normal speed.
    h.stepSeconds(6.0);
    ASSERT_FLOAT_EQ(h.engine().time().timeScale, 1.0f);
    CameraControl::CameraAnimMove();
    h.step(3);
    EXPECT_EQ(CameraControl::AnimShakeCam->currentStateName(), "NewMoveCam");
    // Below 1 means that a shake is still running; it was started by the move, as nothing here
    // calls Shake.
    EXPECT_LT(CameraShakeScript::percentComplete.get(), 1.0f);
    EXPECT_FLOAT_EQ(h.engine().time().timeScale, 0.05f);
    h.stepSeconds(1.5);
    EXPECT_FLOAT_EQ(h.engine().time().timeScale, 1.0f);
    EXPECT_EQ(CameraControl::AnimShakeCam->currentStateName(), "idle");
}

// --- glides ---

TEST(CameraGlide, VectorsTurnAndScaleSeparatelyAndReachTheTarget) {
    // A quarter turn halfway is an eighth turn, with the length halfway too.
    const glm::vec3 mid = slerpVector({2, 0, 0}, {0, 4, 0}, 0.5f);
    // Lengths 2 and 4 give 3 halfway. A straight blend would give (1, 2, 0), whose length is about
    // 2.24 and whose angle is about 63 degrees.
    EXPECT_NEAR(glm::length(mid), 3.0f, 1e-5f);
    EXPECT_NEAR(std::atan2(mid.y, mid.x), glm::radians(45.0f), 1e-5f);
    // Factors outside 0 to 1 are clamped, so 1.5 gives exactly the target and -1 exactly the
    // start.
    EXPECT_EQ(slerpVector({2, 0, 0}, {0, 4, 0}, 1.5f), glm::vec3(0, 4, 0));
    EXPECT_EQ(slerpVector({2, 0, 0}, {0, 4, 0}, -1.0f), glm::vec3(2, 0, 0));
    // Opposite directions and the origin do not break it.
    const glm::vec3 across = slerpVector({1, 0, 0}, {-1, 0, 0}, 0.5f);
    // A straight blend of opposite vectors would pass through zero; here the half-turn keeps
    // length 1 and is perpendicular to both ends halfway.
    EXPECT_NEAR(glm::length(across), 1.0f, 1e-5f);
    EXPECT_NEAR(across.x, 0.0f, 1e-5f);
    // The zero vector has no direction to turn from, so the result is a plain blend: a quarter of
    // 4 is 1.
    EXPECT_EQ(slerpVector({0, 0, 0}, {0, 0, 4}, 0.25f), glm::vec3(0, 0, 1));

    // Rotations take the short way even when the target's sign is flipped.
    const glm::quat a = quatFromEulerDegrees({0, 10, 0});
    // Negated on purpose: it is still a yaw of 30 degrees, but its dot product with a is negative.
    // Blended without flipping the sign, the two would nearly cancel and the result would be far
    // from the expected 20 degrees.
    const glm::quat b = -quatFromEulerDegrees({0, 30, 0});
    const glm::quat m = nlerpRotation(a, b, 0.5f);
    EXPECT_NEAR(glm::length(m), 1.0f, 1e-6f);
    EXPECT_NEAR(eulerDegreesFromQuat(m).y, 20.0f, 0.1f);
}

}  // namespace
}  // namespace cc::test
