#pragma once

#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/engine_system.h"
#include "platform/core/handle.h"

namespace cc {

class AudioSource;
class NullAudioBackend;

// Owns the mixer. Headless (tests, autoplay) it keeps books on a null backend; the window
// calls openDevice() to play through SDL2_mixer.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    void afterFrame() override;

    AudioMixer& mixer() { return mixer_; }
    // The null backend's records while headless, else null.
    NullAudioBackend* nullBackend() { return null_; }
    // Switches to the audio device; stays headless (and says so) when there is none.
    bool openDevice();

    void addSource(AudioSource* s);
    void removeSource(AudioSource* s);

private:
    NullAudioBackend* null_ = nullptr;
    AudioMixer mixer_;
    std::vector<Handle<AudioSource>> sources_;
};

}  // namespace cc
