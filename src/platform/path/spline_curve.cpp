#include "platform/path/spline_curve.h"

#include <algorithm>
#include <cmath>

namespace cc {
namespace {

// Coincident points would make a knot interval 0; a tiny one keeps the
// tangents finite and the segment simply has no length.
constexpr float kMinKnot = 1e-4f;

float knot(const glm::vec3& a, const glm::vec3& b) {
    // Centripetal: the square root of the chord keeps the curve free of
    // cusps and loops however unevenly the points are spaced.
    return std::max(std::sqrt(glm::length(b - a)), kMinKnot);
}

double speedOf(const glm::vec3& slope) { return glm::length(glm::dvec3(slope)); }

}  // namespace

void SplineCurve::build(const std::vector<glm::vec3>& points, bool closed) {
    points_ = points;
    closed_ = closed;
    segments_.clear();
    lengths_.clear();
    length_ = 0.0;
    const std::size_t n = points_.size();
    if (n < 2) return;

    // Open ends get a mirrored neighbour, so the curve leaves its first
    // point heading for the second.
    auto point = [&](long i) -> glm::vec3 {
        const long count = static_cast<long>(n);
        if (closed_) return points_[static_cast<std::size_t>(((i % count) + count) % count)];
        if (i < 0) return 2.0f * points_[0] - points_[1];
        if (i >= count) return 2.0f * points_[n - 1] - points_[n - 2];
        return points_[static_cast<std::size_t>(i)];
    };

    const std::size_t segmentTotal = closed_ ? n : n - 1;
    segments_.reserve(segmentTotal);
    for (std::size_t i = 0; i < segmentTotal; ++i) {
        const long k = static_cast<long>(i);
        const glm::vec3 p0 = point(k - 1), p1 = point(k), p2 = point(k + 1), p3 = point(k + 2);
        const float t01 = knot(p0, p1), t12 = knot(p1, p2), t23 = knot(p2, p3);
        // Tangents of the non-uniform Catmull-Rom, rescaled to u in [0, 1].
        const glm::vec3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
        const glm::vec3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
        Segment s;
        s.a = p1;
        s.b = m1;
        s.c = -3.0f * p1 - 2.0f * m1 + 3.0f * p2 - m2;
        s.d = 2.0f * p1 + m1 - 2.0f * p2 + m2;
        segments_.push_back(s);
    }

    lengths_.reserve(segmentTotal * kSamplesPerSegment + 1);
    lengths_.push_back(0.0);
    const double h = 1.0 / kSamplesPerSegment;
    for (const Segment& s : segments_) {
        for (int k = 0; k < kSamplesPerSegment; ++k) {
            length_ += measure(s, k * h, (k + 1) * h);
            lengths_.push_back(length_);
        }
    }
}

double SplineCurve::wrapDistance(double s) const {
    if (length_ <= 0.0) return 0.0;
    if (!closed_) return std::clamp(s, 0.0, length_);
    double w = std::fmod(s, length_);
    if (w < 0.0) w += length_;
    // fmod of a value just below a multiple of the length can round up to it.
    return w >= length_ ? 0.0 : w;
}

void SplineCurve::locate(double s, std::size_t& segment, float& u) const {
    const std::size_t last = lengths_.size() - 2;  // index of the final sub-interval
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), s);
    std::size_t j = it == lengths_.begin() ? 0 : static_cast<std::size_t>(it - lengths_.begin()) - 1;
    j = std::min(j, last);
    const double span = lengths_[j + 1] - lengths_[j];
    const double within = span > 0.0 ? std::clamp((s - lengths_[j]) / span, 0.0, 1.0) : 0.0;
    segment = j / kSamplesPerSegment;
    const double h = 1.0 / kSamplesPerSegment;
    const double u0 = static_cast<double>(j % kSamplesPerSegment) * h;
    double guess = u0 + within * h;
    // The parameter does not run evenly with length inside a sub-interval;
    // one Newton step on the measured length makes the speed even too.
    const Segment& seg = segments_[segment];
    const double v = speedOf(seg.slope(static_cast<float>(guess)));
    if (within > 0.0 && v > 1e-9) {
        const double err = (s - lengths_[j]) - measure(seg, u0, guess);
        guess = std::clamp(guess + err / v, u0, u0 + h);
    }
    u = static_cast<float>(guess);
}

double SplineCurve::measure(const Segment& s, double from, double to) {
    static const double kNode = std::sqrt(0.6);
    const double mid = 0.5 * (from + to), half = 0.5 * (to - from);
    return half * (5.0 / 9.0 * speedOf(s.slope(static_cast<float>(mid - half * kNode))) +
                   8.0 / 9.0 * speedOf(s.slope(static_cast<float>(mid))) +
                   5.0 / 9.0 * speedOf(s.slope(static_cast<float>(mid + half * kNode))));
}

glm::vec3 SplineCurve::positionAt(double s) const {
    if (segments_.empty()) return points_.empty() ? glm::vec3(0.0f) : points_[0];
    std::size_t i;
    float u;
    locate(wrapDistance(s), i, u);
    return segments_[i].at(u);
}

glm::vec3 SplineCurve::tangentAt(double s) const {
    if (segments_.empty()) return glm::vec3(0.0f, 0.0f, -1.0f);
    std::size_t i;
    float u;
    locate(wrapDistance(s), i, u);
    const glm::vec3 slope = segments_[i].slope(u);
    const float len = glm::length(slope);
    if (len > 1e-6f) return slope / len;
    // A segment between coincident points has no direction of its own.
    const glm::vec3 chord = segments_[i].at(1.0f) - segments_[i].a;
    return glm::length(chord) > 1e-6f ? glm::normalize(chord) : glm::vec3(0.0f, 0.0f, -1.0f);
}

double SplineCurve::distanceAtPoint(std::size_t i) const {
    if (lengths_.empty()) return 0.0;
    return lengths_[std::min(i * kSamplesPerSegment, lengths_.size() - 1)];
}

CurvePlace SplineCurve::placeAt(double s) const {
    CurvePlace p;
    if (segments_.empty()) return p;
    const double w = wrapDistance(s);
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), w);
    std::size_t j = it == lengths_.begin() ? 0 : static_cast<std::size_t>(it - lengths_.begin()) - 1;
    p.segment = std::min(j / kSamplesPerSegment, segments_.size() - 1);
    const double start = distanceAtPoint(p.segment), span = distanceAtPoint(p.segment + 1) - start;
    p.fraction = span > 0.0 ? std::clamp((w - start) / span, 0.0, 1.0) : 0.0;
    return p;
}

double SplineCurve::distanceAt(const CurvePlace& place) const {
    if (segments_.empty()) return 0.0;
    const std::size_t i = std::min(place.segment, segments_.size() - 1);
    const double start = distanceAtPoint(i);
    return start + std::clamp(place.fraction, 0.0, 1.0) * (distanceAtPoint(i + 1) - start);
}

}  // namespace cc
