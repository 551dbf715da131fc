// The curve on its own and the path component's world-space view of it: arc
// length, positions, tangents, wrapping and clamping.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/path/spline_curve.h"
#include "platform/path/spline_path.h"
#include "support/harness.h"
#include "path/path_scenes.h"

namespace cc {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(SplineCurve, UnevenPointsOnALineGiveDistanceEqualToTravelledLength) {
    // Unevenly spaced points: a curve measured by its parameter would bunch
    // up near the close pair; by arc length it must not.
    SplineCurve c;
    c.build({{0, 0, 0}, {0.5f, 0, 0}, {3, 0, 0}, {6, 0, 0}}, false);
    EXPECT_NEAR(c.length(), 6.0, 1e-4);
    for (double s : {0.0, 0.25, 0.5, 1.7, 3.0, 4.4, 5.99, 6.0}) {
        const glm::vec3 p = c.positionAt(s);
        EXPECT_NEAR(p.x, s, 1e-3) << "s = " << s;
        EXPECT_NEAR(p.y, 0.0, 1e-5);
        EXPECT_NEAR(glm::dot(c.tangentAt(s), glm::vec3(1, 0, 0)), 1.0, 1e-4);
    }
    EXPECT_NEAR(c.distanceAtPoint(1), 0.5, 1e-4);
    EXPECT_NEAR(c.distanceAtPoint(2), 3.0, 1e-4);
    // Open ends clamp.
    EXPECT_EQ(c.positionAt(-2.0), c.positionAt(0.0));
    EXPECT_EQ(c.positionAt(9.0), c.positionAt(6.0));
}

TEST(SplineCurve, PointsOnACircleGiveANearCircleThroughThemWithWrappedDistances) {
    const float r = 5.0f;
    SplineCurve c;
    c.build(test::circlePoints(12, r), true);
    const double len = c.length();
    EXPECT_NEAR(len, 2.0 * kPi * r, 0.003 * 2.0 * kPi * r);
    for (std::size_t k = 0; k < 12; ++k) {
        // Evenly spaced points sit at even shares of the length.
        EXPECT_NEAR(c.distanceAtPoint(k), len * static_cast<double>(k) / 12.0, 1e-3);
        const glm::vec3 at = c.positionAt(c.distanceAtPoint(k));
        EXPECT_NEAR(glm::length(at - test::circlePoints(12, r)[k]), 0.0, 1e-4);
    }
    for (int i = 0; i < 97; ++i) {
        const double s = len * i / 97.0;
        const glm::vec3 p = c.positionAt(s);
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), r, 0.02) << "s = " << s;
        // The tangent runs round the circle, square to the radius.
        EXPECT_NEAR(glm::dot(c.tangentAt(s), glm::normalize(p)), 0.0, 0.015);
        EXPECT_NEAR(glm::length(c.positionAt(s + len) - p), 0.0, 1e-4);
        EXPECT_NEAR(glm::length(c.positionAt(s - 2.0 * len) - p), 0.0, 1e-4);
    }
}

TEST(SplineCurve, EqualStepsOfDistanceAreEqualStepsInSpaceOnAnUnevenZigzag) {
    // Close and far points mixed, with sharp turns: the parameter runs very
    // unevenly here, which is where a true speed is hard.
    SplineCurve c;
    c.build({{0, 0, 0}, {0.2f, 0, 0.1f}, {5, 0, 3}, {5.3f, 1, 3}, {12, 0, -4}, {12.1f, 0, -4.5f}}, false);
    const double step = 0.02;
    for (double s = 0.0; s + step <= c.length(); s += 0.137) {
        const double chord = glm::length(c.positionAt(s + step) - c.positionAt(s));
        // A chord is a hair shorter than its arc, never longer.
        EXPECT_NEAR(chord, step, 0.01 * step) << "s = " << s;
    }
}

TEST(SplineCurve, CoincidentPointsAndTooFewPointsDoNotBreakIt) {
    SplineCurve c;
    c.build({{1, 0, 0}, {1, 0, 0}, {4, 0, 0}}, false);
    EXPECT_NEAR(c.length(), 3.0, 1e-3);
    EXPECT_NEAR(c.positionAt(1.5).x, 2.5, 1e-3);
    EXPECT_TRUE(std::isfinite(c.tangentAt(0.0).x));
    c.build({{2, 3, 4}}, true);
    EXPECT_EQ(c.length(), 0.0);
    EXPECT_EQ(c.positionAt(7.0), glm::vec3(2, 3, 4));
}

TEST(SplinePathComponent, FollowsItsObjectIntoTheWorldAndReshapesAtOnce) {
    test::Harness h;
    // Local points along X; the object stands at (10, 0, 0), turned a quarter
    // left (local +X becomes world -Z) and scaled 2, so lengths double.
    h.loadString(R"({"objects": [{"name": "Path", "position": [10, 0, 0], "rotation": [0, 90, 0],
        "scale": [2, 2, 2],
        "components": [{"type": "SplinePath", "points": [[0,0,0],[1,0,0],[2.5,0,0],[3,0,0]]}]}]})");
    auto* path = h.obj("Path").getComponent<SplinePath>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->pointCount(), 4u);
    EXPECT_NEAR(path->length(), 6.0, 1e-3);
    EXPECT_NEAR(glm::length(path->positionAt(3.0) - glm::vec3(10, 0, -3)), 0.0, 1e-3);
    EXPECT_NEAR(glm::length(path->tangentAt(1.0) - glm::vec3(0, 0, -1)), 0.0, 1e-4);
    EXPECT_NEAR(glm::length(path->controlPointWorld(1) - glm::vec3(10, 0, -2)), 0.0, 1e-4);

    // A control point set by world position shows in the curve at once.
    path->setControlPointWorld(3, {10, 4, -6});
    EXPECT_NEAR(glm::length(path->controlPoint(3) - glm::vec3(3, 2, 0)), 0.0, 1e-4);
    EXPECT_NEAR(glm::length(path->positionAt(path->length()) - glm::vec3(10, 4, -6)), 0.0, 1e-3);
    EXPECT_GT(path->length(), 6.0 + 1.0);

    // Moving the object moves the curve with it.
    h.obj("Path").transform().setPosition({0, 0, 0});
    EXPECT_NEAR(glm::length(path->positionAt(0.0)), 0.0, 1e-4);

    // An index past the end is ignored rather than growing the path.
    path->setControlPointWorld(9, {0, 0, 0});
    EXPECT_EQ(path->pointCount(), 4u);
}

}  // namespace
}  // namespace cc
