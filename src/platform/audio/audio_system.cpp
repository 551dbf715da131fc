/*
 * Joins the audio sources, the mixer and the backend that the mixer plays through. Construction
 * starts on a null backend, and openDevice() swaps in the SDL one if it opens. Sources are held as
 * handles, and after each frame the live ones push their fields to the mixer before it advances.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/core/asset_location.h"
#include "platform/core/engine.h"
#include "platform/core/scene_library.h"

namespace cc {
namespace {
// After the animators, whose events may play sounds in the same frame.
[[maybe_unused]] const bool kRegistered = [] {
    Engine::registerDefaultSystem(400, [] { return std::make_unique<AudioSystem>(); });
    return true;
}();

std::unique_ptr<NullAudioBackend> makeNull(NullAudioBackend*& out) {
    auto b = std::make_unique<NullAudioBackend>();
    out = b.get();
    return b;
}
}  // namespace

// null_ is declared before mixer_, so its nullptr initializer has already run when makeNull()
// fills it in.
AudioSystem::AudioSystem() : mixer_(makeNull(null_)) {
    mixer_.addClipDirectory(generatedSoundDir());
    mixer_.addClipDirectory(builtInAssetDir() + "/sounds");
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::openDevice() {
    auto device = SdlAudioBackend::open();
    if (!device) return false;
    mixer_.setBackend(std::move(device));
    null_ = nullptr;
    return true;
}

void AudioSystem::addSource(AudioSource* s) {
    Handle<AudioSource> h(s);
    if (std::find(sources_.begin(), sources_.end(), h) == sources_.end()) sources_.push_back(h);
}

void AudioSystem::removeSource(AudioSource* s) {
    std::erase_if(sources_, [&](const Handle<AudioSource>& h) { return !h || h.get() == s; });
}

void AudioSystem::afterFrame() {
    // Dead handles go first because the loop below dereferences each one.
    std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
    for (auto& h : sources_) h->sync();
    // Sound runs on real time: pausing the game does not stretch a playing clip.
    mixer_.update(engine().time().unscaledDelta);
}

}  // namespace cc
