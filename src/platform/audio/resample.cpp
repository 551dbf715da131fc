/*
 * Turns a clip into samples for a given output rate and speed by stepping through it at fractional
 * positions.
 */
#include "platform/audio/resample.h"

#include <cmath>

namespace cc {

std::vector<int16_t> resampleForPitch(const AudioClip& clip, int outRate, float pitch) {
    std::vector<int16_t> out;
    if (clip.samples.empty() || outRate <= 0 || clip.sampleRate <= 0 || !(pitch > 0.0f)) return out;
    const double step = static_cast<double>(clip.sampleRate) * pitch / outRate;
    const size_t n = clip.samples.size();
    // With 5 samples and step 0.5 this gives floor(4 / 0.5) + 1 = 9, the last landing exactly on
    // sample 4.
    const size_t count = static_cast<size_t>(std::floor((n - 1) / step)) + 1;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        double x = i * step;
        size_t a = static_cast<size_t>(x);
        size_t b = a + 1 < n ? a + 1 : a;
        double f = x - a;
        out[i] = static_cast<int16_t>(std::lround(clip.samples[a] * (1.0 - f) + clip.samples[b] * f));
    }
    return out;
}

}  // namespace cc
