/*
 * Checks the UI layout arithmetic on plain values, with no engine or scene: the canvas scale
 * factor, placing a rect inside its parent, and frames scaled one inside another. Expected numbers
 * are worked out by hand and compared within a small tolerance, because the results are floats.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_geometry.h"

namespace cc {
namespace {

void expectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3);
    EXPECT_NEAR(r.min.y, min.y, 1e-3);
    EXPECT_NEAR(r.max.x, max.x, 1e-3);
    EXPECT_NEAR(r.max.y, max.y, 1e-3);
}

TEST(CanvasScale, FollowsWidthHeightOrTheirLogBlend) {
    struct Case {
        glm::vec2 screen, reference;
        float match, expected;
    };
    // Portrait gives 1080/1280 = 0.84375 by width and 1920/720 = 2.667 by height; halfway in log
    // space is sqrt(0.84375 * 2.667) = 1.5.
    const Case cases[] = {
        {{1920, 1080}, {1280, 720}, 0.0f, 1.5f},   // landscape, width
        {{1920, 1080}, {1280, 720}, 1.0f, 1.5f},   // same aspect: match does not matter
        {{1080, 1920}, {1280, 720}, 0.0f, 0.84375f},  // portrait phone, width
        {{1080, 1920}, {1280, 720}, 1.0f, 2.6666667f},
        {{1080, 1920}, {1280, 720}, 0.5f, 1.4999999f},  // geometric mean of the two
        {{800, 600}, {0, 0}, 0.5f, 1.0f},             // no reference: no scaling
    };
    for (const Case& c : cases)
        EXPECT_NEAR(canvasScaleFactor(c.screen, c.reference, c.match), c.expected, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(RectPlacement, AnchorsPivotSizeAndOffset) {
    const UiRect parent{{0, 0}, {800, 600}};
    RectPlacement centred;  // defaults: centred 100x100
    expectRect(placeRect(parent, centred), {350, 250}, {450, 350});

    RectPlacement stretched;
    stretched.anchorMin = {0, 0};
    stretched.anchorMax = {1, 1};
    stretched.sizeDelta = {-20, -40};  // 10 px margin left/right, 20 top/bottom
    expectRect(placeRect(parent, stretched), {10, 20}, {790, 580});

    RectPlacement topRight;
    topRight.anchorMin = topRight.anchorMax = {1, 1};
    topRight.pivot = {1, 1};
    topRight.sizeDelta = {200, 80};
    topRight.anchoredPosition = {-10, -10};
    // The pivot {1, 1} pins the rect's own top right corner, so max is {800 - 10, 600 - 10} and
    // min lies 200x80 below and left of it.
    expectRect(placeRect(parent, topRight), {590, 510}, {790, 590});

    // The same placement on a portrait canvas keeps to the corner.
    expectRect(placeRect(UiRect{{0, 0}, {400, 900}}, topRight), {190, 810}, {390, 890});
}

TEST(UiFrame, ScalingAboutThePivotScalesChildrenToo) {
    UiFrame root;
    UiFrame half = root.scaledAbout({400, 300}, {0.5f, 0.5f});
    expectRect(half.apply(UiRect{{300, 200}, {500, 400}}), {350, 250}, {450, 350});
    // The first scaling leaves {400, 300} in place, so the factors multiply to 0.25 about it: x
    // 300 becomes 400 - 100 * 0.25 = 375.
    UiFrame quarter = half.scaledAbout({400, 300}, {0.5f, 0.5f});
    expectRect(quarter.apply(UiRect{{300, 200}, {500, 400}}), {375, 275}, {425, 325});
    glm::vec2 back = quarter.unapply(quarter.apply({123, 45}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
    // Mirrored scale keeps min below max.
    UiRect m = root.scaledAbout({0, 0}, {-1, 1}).apply(UiRect{{10, 0}, {20, 5}});
    // Negating x turns 10..20 into -10..-20, so the ends must be swapped.
    expectRect(m, {-20, 0}, {-10, 5});
}

}  // namespace
}  // namespace cc
