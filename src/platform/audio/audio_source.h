#pragma once

#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"

namespace cc {

class AudioSystem;

// A sound on an object: clip by name, volume, pitch and looping, played from code or on
// activation. Under an inactive object, or while disabled, it is silent and plays nothing.
// Fields may be set directly; the audio system passes them on every frame.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void stop();
    bool isPlaying() const;
    void setPitch(float p);
    void setVolume(float v);
    void setClip(const std::string& name);
    // Disabling stops the sound; enabling plays it again when it plays on awake.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // Passes the fields to the mixer (the audio system calls it each frame).
    void sync();

    void onAttach() override;
    void onActiveChanged(bool active) override;
    void onDetach() override;

private:
    AudioMixer* mixer() const;
    void updateAudible(bool startOnAwake);

    SourceId id_;
    bool enabled_ = true;
    bool active_ = false;
};

}  // namespace cc
