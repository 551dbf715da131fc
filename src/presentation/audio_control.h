#pragma once
// The level's sound holder: the sound-on object whose sources play the
// game's clips, and the single sources other behaviours start and stop.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class AudioSource;

class AudioControl : public Behaviour {
public:
    Handle<AudioSource> ballTouch, boxShot, eventChime, explosion, bird, ballThud;

    static inline ClassWide<Handle<GameObject>> trEnableSounds;
    static inline ClassWide<Handle<AudioSource>> AudioTimer, AudioLaser, AudioWaveBalls;
    static inline ClassWide<Handle<AudioControl>> instance;

    void onCreate() override;
    void onStart() override;

    static void AudioBallTouchFunc();
    static void AudioBallThudFunc();
    static void AudioAudioEventFunc();
    static void AudioShotFunc();
    static void AudioExplosionFunc();
    static void AudioBirdFunc();

    template <void (*Op)()>
    void callClassWide() { Op(); }

private:
    static void play(Handle<AudioSource> AudioControl::*which);
};

}  // namespace cc
