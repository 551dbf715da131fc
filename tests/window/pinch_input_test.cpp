/*
 * Checks pinches made by a single pointer, first on PinchFingers alone and then through the window
 * of a photo scene. The first test pairs each feed with a beginFrame and then reads the resulting
 * touches from Input. The second pushes SDL events, runs frames and reads the camera's
 * orthographicSize, where a smaller value means the photo looks larger.
 */
#include <gtest/gtest.h>

#include "photo/capture/user_photo_scale.h"
#include "photo/capture_fixture.h"
#include "platform/core/input.h"
#include "platform/render/camera.h"
#include "platform/window/pinch_fingers.h"
#include "support/window_input_fixture.h"

namespace cc::test {
namespace {

TEST(PinchFingers, GoDownStillOpenByTheSpreadAndLiftOnlyOverAPinchArea) {
    Input input;
    PinchFingers fingers;
    const auto everywhere = [](glm::vec2) { return true; };
    fingers.feed(input, 60.0f, {500, 300}, everywhere);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0.0f));
    float gap = 0.0f;
    for (int frame = 0; frame < 6; ++frame) {
        fingers.feed(input, 0.0f, {}, everywhere);
        input.beginFrame();
        // Both fingers lift before the loop ends, so gap keeps the last distance measured while
        // two touches were listed.
        if (input.touchCount() == 2) gap = glm::distance(input.touches()[0].position, input.touches()[1].position);
    }
    EXPECT_FLOAT_EQ(gap, PinchFingers::kStartGap + 60.0f);
    EXPECT_FALSE(fingers.down());
    // Nowhere to pinch: nothing goes down, and the spread is not kept for later.
    fingers.feed(input, 60.0f, {500, 300}, [](glm::vec2) { return false; });
    input.beginFrame();
    fingers.feed(input, 0.0f, {}, everywhere);
    input.beginFrame();
    // An empty list passes too; a touch in a phase other than Ended would mean the refused spread
    // had been kept.
    for (const Touch& t : input.touches()) EXPECT_TRUE(t.phase == TouchPhase::Ended) << t.id;
}

class CapturePinchTest : public WindowInputTest {};

TEST_F(CapturePinchTest, TheWheelAndARightDragZoomThePhotoInAndOut) {
    CaptureScene s("capture-pinch");
    s.start(s.writePng("p.png", markedPicture(300, 200)));
    Camera& camera = *s.h.obj("PhotoCamera").getComponent<Camera>();
    ASSERT_FLOAT_EQ(camera.orthographicSize, 558.9186f);
    // The window is 400x300: its middle is on the photo.
    wheel(200, 150, 3);
    frame(s.h, 12);
    const float zoomedIn = camera.orthographicSize;
    // The size starts near 558.92, so this bound asks for a real shrink and not a rounding
    // difference.
    EXPECT_LT(zoomedIn, 558.0f);
    // Dragging down with the right button pinches the fingers together: out again.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    down.button.x = 200, down.button.y = 150;
    push(down);
    frame(s.h);
    for (int i = 0; i < 4; ++i) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        // Position and relative motion are both set by hand and must agree: y goes 160, 170, 180,
        // 190 in steps of 10.
        move.motion.x = 200, move.motion.y = 150 + 10 * (i + 1);
        move.motion.xrel = 0, move.motion.yrel = 10;
        push(move);
        frame(s.h);
    }
    frame(s.h, 8);
    EXPECT_GT(camera.orthographicSize, zoomedIn);
}

}  // namespace
}  // namespace cc::test
