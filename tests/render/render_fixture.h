#pragma once
// An offscreen window with a live GL context and a render server, for rendering tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/render_server.h"
#include "platform/render/render_types.h"
#include "platform/window/game_window.h"
#include "support/offscreen_window.h"

namespace cc::test {

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        // Never open a real window from the tests.
        ASSERT_TRUE(window.open(offscreenSettings(kWidth, kHeight))) << "no offscreen GL context";
        server = std::make_shared<RenderServer>();
        ASSERT_TRUE(server->initialise());
        server->setScreenSize(window.drawableWidth(), window.drawableHeight());
    }
    void TearDown() override {
        if (server) {
            EXPECT_FALSE(server->checkGlErrors()) << "the GL reported an error";
        }
        server.reset();
        window.close();
    }

    GameWindow window;
    std::shared_ptr<RenderServer> server;
};

// Share of pixels in a rectangle (image coordinates, rows top down) that pass a test.
template <typename Test>
double shareOfPixels(const Picture& image, int x0, int y0, int x1, int y1, Test test) {
    int hits = 0, total = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x, ++total)
            if (test(image.at(x, y))) ++hits;
    return total ? static_cast<double>(hits) / total : 0.0;
}

// Where a world point lands in a read-back image (rows top down).
inline glm::ivec2 projectToImage(const ViewSetup& view, glm::vec3 point, int width, int height) {
    const glm::vec4 clip = view.projection * view.worldToCamera * glm::vec4(point, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * width), static_cast<int>((0.5f - ndc.y * 0.5f) * height)};
}

// Share of pixels passing a test in a square of half-size r around a point.
template <typename Test>
double shareAround(const Picture& image, glm::ivec2 centre, int r, Test test) {
    return shareOfPixels(image, centre.x - r, centre.y - r, centre.x + r, centre.y + r, test);
}

inline bool isReddish(const std::uint8_t* p) {
    return p[0] > 110 && p[0] > p[1] * 2 && p[0] > p[2] * 2;
}
inline bool isGreenish(const std::uint8_t* p) {
    return p[1] > 90 && p[1] > p[0] * 1.6 && p[1] > p[2] * 1.6;
}
inline bool isBluish(const std::uint8_t* p) {
    return p[2] > 90 && p[2] > p[0] * 1.6 && p[2] > p[1] * 1.4;
}

}  // namespace cc::test
