// Costs of spline paths: a position at an arc length on a 10-point path, and
// the rebuild a moved control point asks for. The baseline is the cheapest
// thing that could stand in: a lookup on the straight polyline through the
// same points, so the curve's figure reads as a multiple of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/path/spline_curve.h"

using namespace cc;

namespace {

std::vector<glm::vec3> tenPoints() {
    std::vector<glm::vec3> p;
    for (int k = 0; k < 10; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 10.0f;
        // A wobbly loop, points unevenly spaced, as a bird's path is.
        const float r = 6.0f + 2.0f * std::sin(3.0f * a);
        p.emplace_back(r * std::cos(a), 1.0f + std::sin(2.0f * a), -r * std::sin(a));
    }
    return p;
}

constexpr int kLookups = 1000;

void BM_PathPositionAtDistance(benchmark::State& state) {
    SplineCurve c;
    c.build(tenPoints(), true);
    const double step = c.length() / kLookups * 0.997;
    for (auto _ : state) {
        glm::vec3 sum(0.0f);
        for (int i = 0; i < kLookups; ++i) sum += c.positionAt(step * i);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLookups,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathPositionAtDistance)->Unit(benchmark::kMicrosecond);

void BM_PolylinePositionAtDistance(benchmark::State& state) {
    std::vector<glm::vec3> p = tenPoints();
    p.push_back(p.front());
    std::vector<double> at{0.0};
    for (std::size_t i = 1; i < p.size(); ++i) at.push_back(at.back() + glm::length(p[i] - p[i - 1]));
    const double step = at.back() / kLookups * 0.997;
    for (auto _ : state) {
        glm::vec3 sum(0.0f);
        for (int i = 0; i < kLookups; ++i) {
            const double s = step * i;
            const std::size_t j =
                std::min<std::size_t>(static_cast<std::size_t>(std::upper_bound(at.begin(), at.end(), s) - at.begin()),
                                      at.size() - 1);
            const double t = (s - at[j - 1]) / (at[j] - at[j - 1]);
            sum += glm::mix(p[j - 1], p[j], static_cast<float>(t));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLookups,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PolylinePositionAtDistance)->Unit(benchmark::kMicrosecond);

// What one moved control point (or a moving carrier under the path) costs.
void BM_PathRebuild(benchmark::State& state) {
    const std::vector<glm::vec3> p = tenPoints();
    SplineCurve c;
    for (auto _ : state) {
        c.build(p, true);
        benchmark::DoNotOptimize(c.length());
    }
}
BENCHMARK(BM_PathRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
