/*
 * Drives one finger over a full-screen touch area and checks two behaviours that share it: a swipe
 * that runs its listeners and a button that stays pressed. The swipe writes into a text object,
 * which makes it visible to the test. Every touch change is followed by a step, because input is
 * taken up frame by frame.
 */
#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "shooting/touch_buttons.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {
// The area's anchors stretch it over the whole canvas, and the note takes no raycasts, so every
// press reaches the area.
const char* kTouchArea = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
     {"type": "CanvasScaler", "referenceResolution": [1280, 720]}],
   "children": [
     {"name": "Note", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "", "raycastTarget": false}]},
     {"name": "Area", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [1, 1, 1, 0.1]},
        {"type": "EventsButton", "OnSwipe": [{"target": "/Canvas/Note", "component": "Text", "op": "SetText",
                                              "arg": "swiped"}]},
        {"type": "FixedButton"}]}]}]})";
}  // namespace

TEST(TouchButtons, ASidewaysDragSwipesAndThePressLastsUntilTheFingerLifts) {
    Harness h;
    h.loadString(kTouchArea);
    h.step();
    auto* note = h.obj("Canvas/Note").getComponent<Text>();
    auto* fixed = h.obj("Canvas/Area").getComponent<FixedButton>();
    h.touchDown(0, {640, 360});
    h.step();
    EXPECT_TRUE(fixed->Pressed);
    // Mostly upwards: no swipe.
    h.touchMove(0, {642, 400});
    h.step();
    h.touchMove(0, {643, 440});
    h.step();
    EXPECT_EQ(note->getText(), "");
    // Mostly sideways: the swipe's listeners run.
    h.touchMove(0, {700, 445});
    h.step();
    // The last move is 57 across and 5 up. Measured from the first touch it would be 60 across and
    // 85 up, so the swipe has to be judged by the recent movement and not by the whole drag.
    EXPECT_EQ(note->getText(), "swiped");
    h.touchUp(0, {700, 445});
    h.step();
    EXPECT_FALSE(fixed->Pressed);
}
