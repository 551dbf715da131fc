#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace cc {

// Plays through SDL2_mixer. Each (clip, pitch) pair is resampled once into a chunk at the
// device rate and kept; a looping voice whose pitch changes is restarted on its channel with
// the chunk for the new pitch (the game's loops are seamless, so the jump is not heard).
// A one-shot keeps the pitch it started with; a new pitch applies from its next play.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device; returns null (and logs why) when there is none.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;

    VoiceId startVoice(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void stopVoice(VoiceId voice) override;
    bool isVoicePlaying(VoiceId voice) const override;
    void setVoiceVolume(VoiceId voice, float volume) override;
    void setVoicePitch(VoiceId voice, float pitch) override;
    void advance(double realSeconds) override;

    int deviceRate() const { return rate_; }
    size_t cachedChunkCount() const { return chunks_.size(); }

private:
    SdlAudioBackend() = default;
    struct Chunk {
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        const AudioClip* clip = nullptr;
        int channel = -1;
        int pitchKey = 100;
        bool loop = false;
    };
    Mix_Chunk* chunkFor(const AudioClip& clip, int pitchKey);
    const Voice* liveVoice(VoiceId voice) const;

    int rate_ = 44100;
    uint16_t format_ = 0;
    int channels_ = 2;
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelVoice_;
    VoiceId next_ = 1;
    bool warnedNoChannel_ = false;
};

}  // namespace cc
