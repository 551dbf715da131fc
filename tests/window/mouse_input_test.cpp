// The mouse from SDL events in an offscreen window, as the windowed run feeds it: the wheel drags
// the level list under the pointer (and nothing else), and a mouse drag aims at a share of the
// rate a finger's drag of the same length aims at.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "shooting/level_fixture.h"
#include "shooting/moved_cannon.h"
#include "support/harness.h"
#include "support/window_input_fixture.h"

namespace cc::test {
namespace {

using MouseInput = WindowInputTest;

float listY(Harness& h) { return h.obj("Canvas/LevelsView/List").getComponent<RectTransform>()->anchoredPosition.y; }

TEST_F(MouseInput, TheWheelScrollsTheLevelListWithoutPressingALevel) {
    Harness h(gameAssets());
    h.prefs().setInt("CountLevelsUnlock", 12);
    h.load("StandartLevels");
    h.step(2);
    const float start = listY(h);
    // Over the list, beside the buttons: towards the player shows later levels (the list goes up).
    wheel(200, 100, -3);
    frame(h, 6);
    const float down = listY(h);
    EXPECT_GT(down, start + 60.0f) << "three notches move the list about three rows";
    EXPECT_EQ(h.engine().input().touchCount(), 0) << "the wheel's finger is up again";
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels");
    const float still = listY(h);
    frame(h, 30);
    EXPECT_EQ(listY(h), still) << "no glide after the wheel stops";

    wheel(200, 100, 3);
    frame(h, 6);
    EXPECT_NEAR(listY(h), start, 1.0f) << "away from the player brings it back";
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels");

    // Turned again while the finger is still down: every notch counts.
    wheel(200, 100, -1);
    frame(h);
    wheel(200, 100, -1);
    frame(h, 6);
    EXPECT_NEAR(listY(h), down - (down - start) / 3.0f, 1.0f);
}

TEST_F(MouseInput, TheWheelInALevelNeitherAimsNorPresses) {
    Harness h(gameAssets());
    h.loadString(rigLevel(20), "1");
    h.step();
    const MovedCannon& cannon = *h.obj("StandardLevel/Cannon").getComponent<MovedCannon>();
    wheel(200, 150, -4);
    frame(h, 10);
    EXPECT_EQ(cannon.YRotation, 0.0f);
    EXPECT_EQ(cannon.XRotation, 0.0f);
    EXPECT_FALSE(input.wheelFinger().down());
    EXPECT_EQ(h.engine().input().touchCount(), 0);
}

TEST_F(MouseInput, AMouseDragAimsAtAThirdOfAFingersRate) {
    const int moves = 20, step = 3;  // pixels a frame, sideways
    float fingerTurn = 0.0f;
    {
        Harness byFinger(gameAssets());  // one engine at a time: behaviours reach the current one
        byFinger.loadString(rigLevel(20), "1");
        byFinger.step();
        byFinger.drag({200, 150}, {200.0f + moves * step, 150}, moves);
        byFinger.step(5);
        fingerTurn = byFinger.obj("StandardLevel/Cannon").getComponent<MovedCannon>()->YRotation;
    }
    Harness h(gameAssets());
    h.loadString(rigLevel(20), "1");
    h.step();
    // Window coordinates from the top: y 150 of the 300 high window is 150 from the bottom too.
    mouseButton(200, 150, true);
    frame(h);
    for (int i = 1; i <= moves; ++i) {
        mouseMotion(200 + i * step, 150);
        frame(h);
    }
    mouseButton(200 + moves * step, 150, false);
    frame(h, 5);
    const float mouseTurn = h.obj("StandardLevel/Cannon").getComponent<MovedCannon>()->YRotation;
    ASSERT_GT(fingerTurn, 5.0f);
    EXPECT_NEAR(mouseTurn, fingerTurn / 3.0f, 0.01f);
}

}  // namespace
}  // namespace cc::test
