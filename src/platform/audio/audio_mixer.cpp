/*
 * Keeps sources in a table of reusable slots and turns calls on their handles into voice calls on
 * one backend. Each call looks up its handle through find, and a stale one does nothing or gives a
 * default. A source holds its settings whether or not it sounds: play starts a voice from them,
 * and later volume and pitch changes are passed to a running voice. Clips are loaded by name on
 * first use and kept, and failed names are remembered. update has to run regularly to move the
 * backend on and release ended voices.
 */
#include "platform/audio/audio_mixer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/wav_reader.h"

namespace cc {

AudioMixer::AudioMixer(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioMixer::~AudioMixer() {
    for (Source& s : sources_)
        if (s.alive && s.voice) backend_->stopVoice(s.voice);
}

void AudioMixer::setBackend(std::unique_ptr<AudioBackend> backend) {
    // A null backend is ignored, so backend_ stays usable for the other methods.
    if (!backend) return;
    for (Source& s : sources_) {
        if (s.alive && s.voice) backend_->stopVoice(s.voice);
        // Voice ids belong to the backend that issued them and must not reach the new one.
        s.voice = 0;
    }
    backend_ = std::move(backend);
}

// Names already marked missing are not searched again, so directories must be added before their
// clips are first asked for.
void AudioMixer::addClipDirectory(const std::string& dir) { clipDirs_.push_back(dir); }

const AudioClip* AudioMixer::addClip(AudioClip clip) {
    std::string name = clip.name;
    auto& slot = clips_[name];
    // Replacing a name destroys the old clip, so pointers handed out for it end here. Otherwise a
    // clip's address stays fixed, even when the map grows.
    slot = std::make_unique<AudioClip>(std::move(clip));
    missingClips_.erase(name);
    return slot.get();
}

const AudioClip* AudioMixer::clip(const std::string& requested) {
    // Scene data may name the file ("coin.wav") or the clip ("coin").
    std::string name = requested;
    // Strips the ending only when a name remains: "coin.wav" becomes "coin", while ".wav" alone is
    // kept.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) name.resize(name.size() - 4);
    if (name.empty()) return nullptr;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    // Saves a disk search on every play of a clip known to be missing.
    if (missingClips_.count(name)) return nullptr;
    for (const std::string& dir : clipDirs_) {
        std::string path = (std::filesystem::path(dir) / (name + ".wav")).string();
        // A name too long for the system, or a folder we may not read, is a clip not found here.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        std::string error;
        auto loaded = loadWav(path, error);
        if (!loaded) {
            spdlog::warn("Audio: {}; clip '{}' stays silent", error, name);
            // A file that fails to load ends the search; later directories are not tried.
            break;
        }
        // loadWav names a clip after the file alone, so "sfx/coin" would come back as "coin" and
        // the next lookup would miss it.
        loaded->name = name;
        return addClip(std::move(*loaded));
    }
    if (!missingClips_.count(name)) spdlog::warn("Audio: clip '{}' not found; it stays silent", name);
    missingClips_[name] = true;
    return nullptr;
}

SourceId AudioMixer::createSource() {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(sources_.size());
        // Growing the vector may move the sources, so a Source pointer must not be kept across
        // this call.
        sources_.emplace_back();
    }
    Source& s = sources_[index];
    // Saved before the slot is wiped. If slot 3 is reused after generation 1, it gets 2, and the
    // old handle fails in find. A new slot starts at 1, which keeps 0 free for "none".
    uint32_t generation = s.generation + 1;
    s = Source{};
    s.generation = generation;
    s.alive = true;
    return SourceId{index, generation};
}

void AudioMixer::destroySource(SourceId id) {
    Source* s = find(id);
    if (!s) return;
    if (s->voice) backend_->stopVoice(s->voice);
    s->alive = false;
    s->voice = 0;
    freeSlots_.push_back(id.index);
}

AudioMixer::Source* AudioMixer::find(SourceId id) {
    if (!id || id.index >= sources_.size()) return nullptr;
    Source& s = sources_[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const AudioMixer::Source* AudioMixer::find(SourceId id) const {
    return const_cast<AudioMixer*>(this)->find(id);
}

bool AudioMixer::isValid(SourceId id) const { return find(id) != nullptr; }

void AudioMixer::setClip(SourceId id, const std::string& clipName) {
    Source* s = find(id);
    // Setting the same name again leaves the sound playing.
    if (!s || s->clipName == clipName) return;
    // A new clip takes effect from the next play, as the old one is cut off here.
    if (s->voice) backend_->stopVoice(s->voice);
    s->voice = 0;
    s->clipName = clipName;
}

void AudioMixer::setVolume(SourceId id, float volume) {
    Source* s = find(id);
    if (!s) return;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    // Callers may pass the same value every frame; only a change reaches the backend.
    if (v == s->volume) return;
    s->volume = v;
    if (s->voice) backend_->setVoiceVolume(s->voice, s->volume);
}

void AudioMixer::setPitch(SourceId id, float pitch) {
    Source* s = find(id);
    if (!s) return;
    // Zero or negative pitch would stall or reverse playback; keep a small positive speed.
    const float p = std::clamp(pitch, 0.05f, 8.0f);
    if (p == s->pitch) return;
    s->pitch = p;
    if (s->voice) backend_->setVoicePitch(s->voice, s->pitch);
}

// A running voice keeps the loop setting it started with; the new one applies from the next play.
void AudioMixer::setLoop(SourceId id, bool loop) {
    if (Source* s = find(id)) s->loop = loop;
}

// Becoming audible again does not resume the sound; someone has to call play.
void AudioMixer::setAudible(SourceId id, bool audible) {
    Source* s = find(id);
    if (!s || s->audible == audible) return;
    s->audible = audible;
    if (!audible && s->voice) {
        backend_->stopVoice(s->voice);
        s->voice = 0;
    }
}

void AudioMixer::play(SourceId id) {
    Source* s = find(id);
    if (!s || !s->audible) return;
    if (s->voice) backend_->stopVoice(s->voice);
    // Cleared before the lookup, so a missing clip does not leave the id of a stopped voice
    // behind.
    s->voice = 0;
    const AudioClip* c = clip(s->clipName);
    if (!c) return;
    s->voice = backend_->startVoice(*c, s->volume, s->pitch, s->loop);
}

void AudioMixer::stop(SourceId id) {
    Source* s = find(id);
    if (!s || !s->voice) return;
    backend_->stopVoice(s->voice);
    s->voice = 0;
}

bool AudioMixer::isPlaying(SourceId id) const {
    const Source* s = find(id);
    // Asks the backend as well, since a voice may have ended since the last update.
    return s && s->voice && backend_->isVoicePlaying(s->voice);
}

float AudioMixer::pitch(SourceId id) const {
    const Source* s = find(id);
    return s ? s->pitch : 1.0f;
}

float AudioMixer::volume(SourceId id) const {
    const Source* s = find(id);
    return s ? s->volume : 0.0f;
}

void AudioMixer::update(double realSeconds) {
    // The backend moves first, so voices that end in this step are released in the same call.
    backend_->advance(realSeconds);
    for (Source& s : sources_)
        if (s.alive && s.voice && !backend_->isVoicePlaying(s.voice)) s.voice = 0;
}

}  // namespace cc
