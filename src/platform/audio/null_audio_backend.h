#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace cc {

// Headless backend: no device, but it records every start and stop and lets voices
// run out in stepped time, so tests can ask what was heard.
class NullAudioBackend : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    VoiceId startVoice(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void stopVoice(VoiceId voice) override;
    bool isVoicePlaying(VoiceId voice) const override;
    void setVoiceVolume(VoiceId voice, float volume) override;
    void setVoicePitch(VoiceId voice, float pitch) override;
    void advance(double realSeconds) override;

    const std::vector<PlayRecord>& plays() const { return plays_; }
    int stopCount() const { return stops_; }
    int playingCount() const { return static_cast<int>(voices_.size()); }
    // Current settings of a live voice (for pitch and volume checks); null when it ended.
    const PlayRecord* voice(VoiceId id) const;
    static constexpr size_t kMaxRecords = 1 << 16;
    void clearRecords() {
        plays_.clear();
        stops_ = 0;
    }

private:
    struct Voice {
        PlayRecord settings;
        double duration = 0.0;  // seconds at pitch 1
        double position = 0.0;  // seconds of clip consumed
    };
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<PlayRecord> plays_;
    int stops_ = 0;
    VoiceId next_ = 1;
};

}  // namespace cc
