/*
 * Finds the level's sound sources by child index under a holder object and plays them on request.
 * onCreate fills the handles, and onStart applies the stored sound setting by switching the whole
 * holder on or off. The static sound functions go through play, which looks up the current
 * instance and does nothing when there is none. The stream, laser and timer sources are only
 * published here as class-wide handles.
 */
#include "presentation/audio_control.h"

#include <spdlog/spdlog.h>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/toggle.h"
#include "presentation/canvas_control.h"

namespace cc {

namespace {
// Children of the sound-on holder, by the sound they carry.
enum HolderChild : size_t {
    // The numbers are positions in the scene, so moving a child of the holder means changing them
    // here too.
    kBoxDestroyed = 0,
    kBallTouch = 1,
    kExplosion = 2,
    kBird = 3,
    kEvent = 4,
    kBallStream = 5,
    kLaser = 6,
    kTimerTick = 7,
    kBallThud = 8,
};

AudioSource* sourceAt(GameObject* holder, size_t child) {
    GameObject* o = holder ? holder->child(child) : nullptr;
    return o ? o->getComponent<AudioSource>() : nullptr;
}

// Keeps a source that is already set, so one bound through a registered field wins over the
// holder's child.
void takeIfUnset(Handle<AudioSource>& field, GameObject* holder, size_t child) {
    if (!field) field = sourceAt(holder, child);
}
}  // namespace

void AudioControl::onCreate() {
    instance = this;
    GameObject* holder = gameObject().child(0);
    trEnableSounds = holder;
    if (!holder) spdlog::warn("Audio: \"{}\" has no sound-on holder at child 0", gameObject().name());
    takeIfUnset(boxShot, holder, kBoxDestroyed);
    takeIfUnset(ballTouch, holder, kBallTouch);
    takeIfUnset(eventChime, holder, kEvent);
    takeIfUnset(explosion, holder, kExplosion);
    takeIfUnset(bird, holder, kBird);
    takeIfUnset(ballThud, holder, kBallThud);
    // These three are assigned without a check, so a new level's sources replace the earlier ones,
    // even with an empty handle.
    AudioWaveBalls = sourceAt(holder, kBallStream);
    AudioLaser = sourceAt(holder, kLaser);
    AudioTimer = sourceAt(holder, kTimerTick);
}

void AudioControl::onStart() {
    // The stored sound setting holds from the level's first frame; the training
    // scenes keep the sound their scene gives them.
    PrefsStore& store = prefs();
    const std::string& scene = Engine::current().sceneName();
    // With no stored value the holder stays as the scene set it.
    if (!store.hasKey("Sounds_Bool") || scene == "TrainingScene" || scene == "TrainingScene2") return;
    // Only a stored 1 means on; any other number switches the sound off.
    const bool on = store.getInt("Sounds_Bool") == 1;
    if (GameObject* holder = trEnableSounds.get().get()) holder->setActive(on);
    // CanvasControl::onCreate fills this handle, so the toggle follows the setting only if the
    // canvas was created earlier.
    if (Toggle* t = CanvasControl::GetToggleSounds.get().get()) t->setIsOn(on);
}

// Taking a pointer to member lets one instance lookup serve all the sounds; an empty source is
// skipped without a warning.
void AudioControl::play(Handle<AudioSource> AudioControl::*which) {
    AudioControl* self = instance.get().get();
    if (!self) return;
    // A source under the switched-off holder stays silent by itself.
    if (AudioSource* s = (self->*which).get()) s->play();
}

void AudioControl::AudioBallTouchFunc() { play(&AudioControl::ballTouch); }
void AudioControl::AudioBallThudFunc() { play(&AudioControl::ballThud); }
void AudioControl::AudioAudioEventFunc() { play(&AudioControl::eventChime); }
void AudioControl::AudioShotFunc() { play(&AudioControl::boxShot); }
void AudioControl::AudioExplosionFunc() { play(&AudioControl::explosion); }
void AudioControl::AudioBirdFunc() { play(&AudioControl::bird); }

CC_REGISTER_COMPONENT(AudioControl) {
    t.field("ballTouch", &AudioControl::ballTouch);
    t.field("boxShot", &AudioControl::boxShot);
    t.field("eventChime", &AudioControl::eventChime);
    t.field("explosion", &AudioControl::explosion);
    t.field("ballThud", &AudioControl::ballThud);
    t.op("AudioBallTouchFunc", &AudioControl::callClassWide<&AudioControl::AudioBallTouchFunc>);
    t.op("AudioAudioEventFunc", &AudioControl::callClassWide<&AudioControl::AudioAudioEventFunc>);
    t.op("AudioBirdFunc", &AudioControl::callClassWide<&AudioControl::AudioBirdFunc>);
    t.op("AudioShotFunc", &AudioControl::callClassWide<&AudioControl::AudioShotFunc>);
    t.op("AudioExplosionFunc", &AudioControl::callClassWide<&AudioControl::AudioExplosionFunc>);
}

}  // namespace cc
