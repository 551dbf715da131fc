#pragma once
// A centripetal Catmull-Rom curve through a list of points, open or closed,
// measured by arc length: positionAt(s) is the point s world units along the
// curve from the first point, so that a follower moving s = speed * t really
// moves at that speed. No engine types: the path component feeds it world
// points and rebuilds it when they move.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace cc {

// Where a distance falls: segment i runs from point i to point i + 1 (the
// last segment of a closed curve back to point 0); `fraction` is the share
// of that segment's length already behind.
struct CurvePlace {
    std::size_t segment = 0;
    double fraction = 0.0;
};

class SplineCurve {
public:
    // Builds the segments and the arc-length table. Fewer than two points
    // give an empty curve (length 0) that sits at its only point, if any.
    void build(const std::vector<glm::vec3>& points, bool closed);

    std::size_t pointCount() const { return points_.size(); }
    std::size_t segmentCount() const { return segments_.size(); }
    bool closed() const { return closed_; }
    double length() const { return length_; }

    // Distances beyond the ends wrap on a closed curve and clamp on an open one.
    double wrapDistance(double s) const;
    glm::vec3 positionAt(double s) const;
    // Unit tangent in the direction of growing distance.
    glm::vec3 tangentAt(double s) const;

    // Arc length from the start to control point i (the start of segment i).
    double distanceAtPoint(std::size_t i) const;
    CurvePlace placeAt(double s) const;
    double distanceAt(const CurvePlace& place) const;

    // Sub-intervals measured per segment; enough for a speed true to far
    // better than a per cent on the game's paths.
    static constexpr int kSamplesPerSegment = 24;

private:
    // p(u) = a + b u + c u^2 + d u^3 for u in [0, 1].
    struct Segment {
        glm::vec3 a, b, c, d;
        glm::vec3 at(float u) const { return a + u * (b + u * (c + u * d)); }
        glm::vec3 slope(float u) const { return b + u * (2.0f * c + u * 3.0f * d); }
    };
    // Length of s between parameters `from` and `to`: three-point
    // Gauss-Legendre, whose error on these short spans is far below the
    // sampling's.
    static double measure(const Segment& s, double from, double to);
    // Segment and its parameter u at arc length s (already wrapped).
    void locate(double s, std::size_t& segment, float& u) const;

    std::vector<glm::vec3> points_;
    std::vector<Segment> segments_;
    // Cumulative length at each sample: segment i's samples are
    // [i * kSamplesPerSegment, (i + 1) * kSamplesPerSegment], sharing ends.
    std::vector<double> lengths_;
    double length_ = 0.0;
    bool closed_ = false;
};

}  // namespace cc
