/*
 * Simulates playback as bookkeeping. A voice stays in a map from its start until it is stopped or
 * advance() moves it past its clip's end. The list of starts and the count of stops outlive the
 * voices.
 */
#include "platform/audio/null_audio_backend.h"

namespace cc {

VoiceId NullAudioBackend::startVoice(const AudioClip& clip, float volume, float pitch, bool loop) {
    VoiceId id = next_++;
    Voice v;
    v.settings = {clip.name, volume, pitch, loop};
    v.duration = clip.duration();
    voices_[id] = v;
    // Long headless runs keep only the recent books.
    if (plays_.size() >= kMaxRecords) plays_.erase(plays_.begin(), plays_.begin() + kMaxRecords / 2);
    // If 65536 records were held, the oldest 32768 are gone by now and the list holds 32769 after
    // this push.
    plays_.push_back(v.settings);
    return id;
}

void NullAudioBackend::stopVoice(VoiceId voice) {
    // A voice that has already run out is no longer in the map and adds nothing to the count.
    if (voices_.erase(voice) > 0) ++stops_;
}

bool NullAudioBackend::isVoicePlaying(VoiceId voice) const { return voices_.count(voice) > 0; }

void NullAudioBackend::setVoiceVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.volume = volume;
}

void NullAudioBackend::setVoicePitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.pitch = pitch;
}

void NullAudioBackend::advance(double realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Pitch is playback speed: a clip at pitch 2 ends in half the time.
        v.position += realSeconds * v.settings.pitch;
        if (!v.settings.loop && v.position >= v.duration) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

const NullAudioBackend::PlayRecord* NullAudioBackend::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second.settings;
}

}  // namespace cc
