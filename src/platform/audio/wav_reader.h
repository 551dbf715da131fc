#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace cc {

// Decodes PCM WAV (8 or 16 bit, mono or stereo; stereo is mixed down to mono).
// On failure returns nothing and puts the reason in `error`.
std::optional<AudioClip> decodeWav(const std::vector<uint8_t>& bytes, std::string& error);

// Reads and decodes a WAV file; the error names the file.
std::optional<AudioClip> loadWav(const std::string& path, std::string& error);

}  // namespace cc
