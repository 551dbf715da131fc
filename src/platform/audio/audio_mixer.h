#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

namespace cc {

// Handle to an audio source in the mixer; generation-checked, 0 is none.
struct SourceId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const SourceId&) const = default;
};

// The audio server: owns clips, sources and the backend. Components hold SourceIds and
// pass calls on; only this class and the backend know how sound is made.
class AudioMixer {
public:
    explicit AudioMixer(std::unique_ptr<AudioBackend> backend);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Where clips are looked up by name ("ball_hit" -> DIR/ball_hit.wav), in order.
    void addClipDirectory(const std::string& dir);
    // Loads on first use; a missing or bad clip is logged once and yields null.
    const AudioClip* clip(const std::string& name);
    // Registers a clip made in code (tests, tools).
    const AudioClip* addClip(AudioClip clip);

    SourceId createSource();
    void destroySource(SourceId id);
    bool isValid(SourceId id) const;

    void setClip(SourceId id, const std::string& clipName);
    void setVolume(SourceId id, float volume);
    void setPitch(SourceId id, float pitch);
    void setLoop(SourceId id, bool loop);
    // An inaudible source (its object is inactive) stops and ignores play.
    void setAudible(SourceId id, bool audible);

    // Plays from the beginning, restarting if it already plays.
    void play(SourceId id);
    void stop(SourceId id);
    bool isPlaying(SourceId id) const;
    float pitch(SourceId id) const;
    float volume(SourceId id) const;

    // Once a frame, with real (unscaled) seconds: sound does not follow the time scale.
    void update(double realSeconds);

    AudioBackend& backend() { return *backend_; }
    // Swaps the backend (headless books for the device, at start-up); what plays now stops.
    void setBackend(std::unique_ptr<AudioBackend> backend);

private:
    struct Source {
        uint32_t generation = 0;
        bool alive = false;
        std::string clipName;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool audible = true;
        VoiceId voice = 0;
    };
    Source* find(SourceId id);
    const Source* find(SourceId id) const;

    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::string> clipDirs_;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::unordered_map<std::string, bool> missingClips_;
    std::vector<Source> sources_;
    std::vector<uint32_t> freeSlots_;
};

}  // namespace cc
