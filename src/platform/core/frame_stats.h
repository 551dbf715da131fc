#pragma once
// What a scene's frames cost: frame times, draw calls and bodies, gathered frame by frame and
// summed up for the developer log and the on-screen figures.
#include <string>
#include <vector>

namespace cc {

struct FrameSummary {
    int frames = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;  // 99th percentile
    double worstMs = 0.0;
    int peakDrawCalls = 0;  // shadows included
    int peakShadowDrawCalls = 0;
    int peakBodies = 0;
};

class FrameStats {
public:
    void add(double frameMs, int drawCalls, int shadowDrawCalls, int bodies);
    void reset();
    int frames() const { return static_cast<int>(frameMs_.size()); }
    FrameSummary summary() const;

private:
    std::vector<double> frameMs_;
    int peakDrawCalls_ = 0;
    int peakShadowDrawCalls_ = 0;
    int peakBodies_ = 0;
};

// "42 frames: median 1.20 ms, 99th percentile 3.40 ms, worst 9.80 ms; draw calls peak 16, 3 of them shadow; bodies peak 57"
std::string describe(const FrameSummary& s);

}  // namespace cc
