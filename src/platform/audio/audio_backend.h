#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace cc {

// A playing instance of a clip inside a backend; 0 means "nothing is playing".
using VoiceId = uint32_t;

// What actually makes sound: the SDL2_mixer device, or a null backend that only keeps books.
// The mixer talks to it; nothing else does.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the clip from its beginning; returns 0 when it cannot play.
    virtual VoiceId startVoice(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void stopVoice(VoiceId voice) = 0;
    virtual bool isVoicePlaying(VoiceId voice) const = 0;
    virtual void setVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void setVoicePitch(VoiceId voice, float pitch) = 0;
    // Called once a frame with real seconds; the null backend ends voices by it.
    virtual void advance(double realSeconds) = 0;
};

}  // namespace cc
