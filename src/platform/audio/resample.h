#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace cc {

// Resamples a clip for playback at `outRate` with `pitch` as speed factor (2 = an octave up,
// half as long), by linear interpolation. SDL2_mixer plays chunks at device rate only, so
// pitch is baked into the chunk.
std::vector<int16_t> resampleForPitch(const AudioClip& clip, int outRate, float pitch);

}  // namespace cc
