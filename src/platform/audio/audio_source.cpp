/*
 * Keeps one mixer source in step with a component's fields and its active and enabled flags.
 * Attaching creates the source and detaching destroys it; in between, id_ ties the two together.
 * Field values reach the mixer through sync(), while both flags pass through updateAudible(),
 * which may also start the sound.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace cc {

CC_REGISTER_COMPONENT(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.property("enabled", &AudioSource::setEnabled);
    t.op("Play", &AudioSource::play);
    t.op("Stop", &AudioSource::stop);
}

AudioMixer* AudioSource::mixer() const {
    auto* system = engine().system<AudioSystem>();
    return system ? &system->mixer() : nullptr;
}

void AudioSource::onAttach() {
    AudioMixer* m = mixer();
    if (!m) return;
    id_ = m->createSource();
    // active_ starts false, so the new source stays silent until onActiveChanged() reports
    // otherwise.
    m->setAudible(id_, false);
    sync();
    engine().system<AudioSystem>()->addSource(this);
}

void AudioSource::onDetach() {
    if (auto* system = engine().system<AudioSystem>()) {
        system->removeSource(this);
        system->mixer().destroySource(id_);
    }
    id_ = SourceId{};
}

void AudioSource::sync() {
    AudioMixer* m = mixer();
    if (!m || !id_) return;
    m->setClip(id_, clip);
    m->setVolume(id_, volume);
    m->setPitch(id_, pitch);
    m->setLoop(id_, loop);
}

void AudioSource::updateAudible(bool startOnAwake) {
    AudioMixer* m = mixer();
    if (!m || !id_) return;
    const bool audible = active_ && enabled_;
    m->setAudible(id_, audible);
    if (audible && startOnAwake && playOnAwake) play();
}

void AudioSource::onActiveChanged(bool active) {
    active_ = active;
    updateAudible(active);
}

// The early return keeps a repeated enable from starting a play-on-awake sound again.
void AudioSource::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    updateAudible(on);
}

void AudioSource::play() {
    AudioMixer* m = mixer();
    if (!m || !id_) return;
    // Fields written directly since the last frame must reach the mixer before the sound starts.
    sync();
    m->play(id_);
}

void AudioSource::stop() {
    if (AudioMixer* m = mixer()) m->stop(id_);
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = mixer();
    return m && m->isPlaying(id_);
}

// The setters store the field as well as telling the mixer; otherwise the next sync() would put
// the old value back.
void AudioSource::setPitch(float p) {
    pitch = p;
    if (AudioMixer* m = mixer()) m->setPitch(id_, p);
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (AudioMixer* m = mixer()) m->setVolume(id_, v);
}

void AudioSource::setClip(const std::string& name) {
    clip = name;
    if (AudioMixer* m = mixer()) m->setClip(id_, name);
}

}  // namespace cc
