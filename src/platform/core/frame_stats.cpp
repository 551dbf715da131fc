/*
 * Keeps each frame's time but only running peaks of the counts, so times can be ranked later.
 * add() gathers, summary() condenses and describe() words the result.
 */
#include "platform/core/frame_stats.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

namespace cc {

void FrameStats::add(double frameMs, int drawCalls, int shadowDrawCalls, int bodies) {
    frameMs_.push_back(frameMs);
    // The sum is taken within one frame; adding the two separate peaks could mix different frames.
    peakDrawCalls_ = std::max(peakDrawCalls_, drawCalls + shadowDrawCalls);
    peakShadowDrawCalls_ = std::max(peakShadowDrawCalls_, shadowDrawCalls);
    peakBodies_ = std::max(peakBodies_, bodies);
}

void FrameStats::reset() { *this = FrameStats(); }

namespace {
// Nearest-rank percentile: the smallest time that at least `share` of the frames stay within.
double percentile(std::vector<double>& times, double share) {
    // Ten times with share 0.99 give rank 10, index 9; with 0.5, rank 5, index 4. The list must
    // not be empty, or size() - 1 wraps.
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(times.size())));
    const size_t index = std::min(times.size() - 1, rank == 0 ? 0 : rank - 1);
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(index), times.end());
    return times[index];
}
}  // namespace

FrameSummary FrameStats::summary() const {
    FrameSummary s;
    s.frames = frames();
    s.peakDrawCalls = peakDrawCalls_;
    s.peakShadowDrawCalls = peakShadowDrawCalls_;
    s.peakBodies = peakBodies_;
    if (frameMs_.empty()) return s;
    // percentile() reorders its input, so it gets a copy and frameMs_ keeps its order.
    std::vector<double> times(frameMs_);
    s.medianMs = percentile(times, 0.5);
    s.p99Ms = percentile(times, 0.99);
    s.worstMs = *std::max_element(times.begin(), times.end());
    return s;
}

std::string describe(const FrameSummary& s) {
    return fmt::format(
        "{} frames: median {:.2f} ms, 99th percentile {:.2f} ms, worst {:.2f} ms; draw calls peak {}, {} of them shadow; "
        "bodies peak {}",
        s.frames, s.medianMs, s.p99Ms, s.worstMs, s.peakDrawCalls, s.peakShadowDrawCalls, s.peakBodies);
}

}  // namespace cc
