#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/slider.h"
#include "shooting/level_fixture.h"
#include "shooting/moved_cannon.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {

struct AimRig {
    Harness h{cc::test::gameAssets()};
    MovedCannon* cannon = nullptr;

    AimRig() {
        h.loadString(cc::test::rigLevel(1), "aim");
        h.frameSeconds = 0.02;  // one physics step per frame
        h.step();
        cannon = h.obj("StandardLevel/Cannon").getComponent<MovedCannon>();
    }
    // One frame in which touch 0 moves by `d` pixels.
    void drag(glm::vec2 d) {
        finger += d;
        h.touchMove(0, finger);
        h.step();
    }
    void press() {
        h.touchDown(0, finger);
        h.step();
    }
    glm::vec2 finger{300, 300};
};

}  // namespace

TEST(Aiming, FirstStartSetsTheSensitivityToItsDefaultAndLaterStartsKeepTheChoice) {
    {
        AimRig r;
        EXPECT_FLOAT_EQ(r.h.prefs().getFloat("SliderSensTouchValue"), 0.98f);
        EXPECT_TRUE(r.h.prefs().hasKey("SliderNewSettingsControl"));
        EXPECT_TRUE(r.h.prefs().hasKey("CorrectSliderNewSettingsControl"));
        EXPECT_FLOAT_EQ(r.cannon->SliderSensValue->getValue(), 0.98f);
        // The player stores another value; the next level start uses it.
        r.h.prefs().setFloat("SliderSensTouchValue", 1.5f);
        r.h.loadString(cc::test::rigLevel(1), "aim");
        r.h.step();
        MovedCannon* again = r.h.obj("StandardLevel/Cannon").getComponent<MovedCannon>();
        EXPECT_FLOAT_EQ(again->SliderSensValue->getValue(), 1.5f);
    }
}

TEST(Aiming, DragsTurnAndTiltByDensityAndSensitivity) {
    AimRig r;
    r.cannon->SliderSensValue->setValue(1.0f);
    r.press();
    // One inch (96 px at 96 dpi) to the right in one step: 40 degrees.
    r.drag({96, 0});
    EXPECT_NEAR(r.cannon->YRotation, 40.0f, 1e-3);
    r.drag({-48, 0});
    EXPECT_NEAR(r.cannon->YRotation, 20.0f, 1e-3);
    // Upwards lowers the tilt target: 30 degrees per inch.
    r.drag({0, 32});
    EXPECT_NEAR(r.cannon->XRotation, -10.0f, 1e-3);
    // A purely diagonal drag does nothing.
    r.drag({40, 40});
    EXPECT_NEAR(r.cannon->YRotation, 20.0f, 1e-3);
    EXPECT_NEAR(r.cannon->XRotation, -10.0f, 1e-3);
    // Sensitivity scales the same drag.
    r.cannon->SliderSensValue->setValue(0.98f);
    r.drag({96, 0});
    EXPECT_NEAR(r.cannon->YRotation, 20.0f + 39.2f, 1e-3);
}

TEST(Aiming, TheTiltTargetIsPulledBackIntoItsRangeWithinAStep) {
    AimRig r;
    r.cannon->SliderSensValue->setValue(1.0f);
    r.press();
    r.drag({0, 96 * 5});  // far beyond straight up
    EXPECT_FLOAT_EQ(r.cannon->XRotation, MovedCannon::kMinTilt);
    r.drag({0, -96 * 8});
    EXPECT_FLOAT_EQ(r.cannon->XRotation, MovedCannon::kMaxTilt);
}

TEST(Aiming, TheCannonEasesTowardsItsTargetsAndARightDragTurnsItRight) {
    AimRig r;
    GameObject& pivot = *r.cannon->Cannon;
    const glm::vec3 before = r.h.obj("StandardLevel/Cannon/CannonTurn/FirePoint").transform().forward();
    r.press();
    r.drag({48, 0});
    r.h.touchUp(0, r.finger);
    r.h.stepSeconds(1.5);
    EXPECT_NEAR(r.cannon->currYRotation, r.cannon->YRotation, 0.05);
    EXPECT_NEAR(pivot.transform().localEulerAngles().y, std::fmod(r.cannon->YRotation + 360.0f, 360.0f), 0.05);
    const glm::vec3 after = r.h.obj("StandardLevel/Cannon/CannonTurn/FirePoint").transform().forward();
    // The stream leaves along -Z at rest; a turn to the right swings it to +X.
    EXPECT_NEAR(before.z, -1.0f, 1e-4);
    EXPECT_GT(after.x, 0.2f);
}

TEST(Aiming, TheOlderVariantStepsByTheSensitivity) {
    Harness h(cc::test::gameAssets());
    h.loadString(R"({"objects": [{"name": "c", "components": [{"type": "OldMovedCannon", "Cannon": {"ref": "#0"}}],
                      "children": [{"name": "turn"}]}]})");
    h.frameSeconds = 0.02;
    h.step();
    auto* old = h.obj("c").getComponent<OldMovedCannon>();
    h.touchDown(0, {100, 100});
    h.step();
    h.touchMove(0, {110, 100});
    h.step();
    EXPECT_NEAR(old->YRotation, 0.98f, 1e-5);
    h.touchMove(0, {110, 120});
    h.step();
    EXPECT_NEAR(old->XRotation, -0.78f, 1e-5);
}

// Frames come faster or slower than the 50 physics steps a second; the turn
// must depend on the finger's path only.
TEST(Aiming, TheSameDragTurnsAndTiltsAlikeAtEveryFrameRateAndASweepReturnsToTheStart) {
    struct Move {
        const char* what;
        glm::vec2 by;
        float turn, tilt;  // expected targets after the drag
    };
    const float perPixel = 0.98f / 96.0f;  // default sensitivity, 96 dpi
    const Move moves[] = {{"right", {50, 0}, 50 * perPixel * 40, 0},
                          {"down", {0, -40}, 0, 40 * perPixel * 30}};
    for (const Move& m : moves) {
        for (int fps : {30, 60, 144}) {
            SCOPED_TRACE(std::string(m.what) + " at " + std::to_string(fps) + " fps");
            Harness h(cc::test::gameAssets());
            h.frameSeconds = 1.0 / fps;
            h.loadString(cc::test::rigLevel(1), "aim");
            h.step();
            auto* cannon = h.obj("StandardLevel/Cannon").getComponent<MovedCannon>();
            const glm::vec2 from{640, 300};
            // The same drag in the same time: a quarter of a second.
            h.drag(from, from + m.by, fps / 4);
            h.stepSeconds(0.05);
            EXPECT_NEAR(cannon->YRotation, m.turn, 1e-3);
            EXPECT_NEAR(cannon->XRotation, m.tilt, 1e-3);

            // Back and forth with unequal strokes, ending where the finger began.
            for (int i = 0; i < 3; ++i) {
                h.drag(from + m.by, from, fps / 7 + i);
                h.drag(from, from + m.by, fps / 3 + i);
            }
            h.drag(from + m.by, from, fps / 5);
            h.stepSeconds(1.5);
            EXPECT_NEAR(cannon->YRotation, 0.0f, 1e-3);
            EXPECT_NEAR(cannon->XRotation, 0.0f, 1e-3);
            EXPECT_NEAR(cannon->currYRotation, 0.0f, 0.05);
        }
    }
}

// Dragging the sensitivity slider in the pause menu must not swing the cannon
// once the game goes on.
TEST(Aiming, MovementWhileThePauseMenuIsUpIsNotAim) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(1), "aim");
    h.step();
    auto* cannon = h.obj("StandardLevel/Cannon").getComponent<MovedCannon>();
    h.tap(std::string("StandardLevel/Canvas/ButtonsPanel/InGameButtons/PauseButton"));
    const glm::vec2 slider = h.screenPointOf("StandardLevel/Canvas/PauseMenu/Sensitivity");
    h.drag(slider - glm::vec2(100, 0), slider + glm::vec2(100, 0), 10);
    h.tap(std::string("StandardLevel/Canvas/PauseMenu/ResumeButton"));
    h.tap(std::string("StandardLevel/Canvas/PauseMenu/SaveChanges/Panel/SaveButton"));
    h.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(cannon->YRotation, 0.0f);
    EXPECT_GT(MovedCannon::sensTouch, 0.98f) << "the drag moved the slider";
}

TEST(Aiming, TheOlderVariantStartsAtTheFrameRateAndStoredSensitivityAndWritesOnlyItsMarker) {
    struct Case {
        float stored;  // < 0: no "SliderSensTouchValue"
        bool marker;   // "SliderNewSettingsControl" present
        float slider;
    };
    for (Case c : {Case{1.5f, true, 1.5f}, Case{-1.0f, true, 0.98f}, Case{1.5f, false, 0.98f}}) {
        SCOPED_TRACE(testing::Message() << c.stored << (c.marker ? " with" : " without") << " the marker");
        Harness h(cc::test::gameAssets());
        if (c.stored >= 0) h.prefs().setFloat("SliderSensTouchValue", c.stored);
        if (c.marker) h.prefs().setFloat("SliderNewSettingsControl", 0.98f);
        h.device().setTargetFrameRate(30);
        h.loadString(R"({"objects": [{"name": "c", "components": [
            {"type": "OldMovedCannon", "Cannon": {"ref": "#0"}, "SliderSensValue": {"ref": "#1"}}],
            "children": [{"name": "turn"}, {"name": "s", "components": [{"type": "Slider", "maxValue": 3}]}]}]})");
        h.step();
        EXPECT_EQ(h.device().targetFrameRate(), 100);
        EXPECT_FLOAT_EQ(h.obj("c/s").getComponent<Slider>()->getValue(), c.slider);
        EXPECT_TRUE(h.prefs().hasKey("SliderNewSettingsControl"));
        EXPECT_EQ(h.prefs().hasKey("SliderSensTouchValue"), c.stored >= 0) << "only the marker is written";
        EXPECT_FALSE(h.prefs().hasKey("CorrectSliderNewSettingsControl"));
    }
}
