#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cc {

// A decoded sound: mono 16-bit samples, as the game's clips are made.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    double duration() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace cc
