/*
 * Plays clips on a fixed set of mixer channels and tracks which voice holds which. startVoice()
 * gets a chunk from chunkFor(), which resamples and caches it, then books the channel in both
 * voices_ and channelVoice_. Stopping, querying and changing a voice go through liveVoice(), which
 * checks that the two still agree, since a channel is reused after its sound ends. advance()
 * clears out the ended voices.
 */
#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/resample.h"

namespace cc {
namespace {

constexpr int kChannelCount = 32;

// Pitch is cached in hundredths: finer steps are not heard and would only fill the cache.
int pitchKeyOf(float pitch) { return std::clamp(static_cast<int>(std::lround(pitch * 100.0f)), 5, 800); }

// Volume 0.5 becomes 64 of MIX_MAX_VOLUME's 128; values outside 0 to 1 are clamped.
int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("Audio: no audio subsystem ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        spdlog::warn("Audio: cannot open the device ({}); sound is off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Created only now that both steps have worked, because the destructor undoes both.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // Chunks are built for the rate, format and channel count reported here, which may differ from
    // those requested.
    Mix_QuerySpec(&rate, &format, &channels);
    backend->rate_ = rate;
    backend->format_ = format;
    backend->channels_ = channels;
    Mix_AllocateChannels(kChannelCount);
    // 0 marks a free channel; voice ids start at 1.
    backend->channelVoice_.assign(kChannelCount, 0);
    return backend;
}

// Playback stops before the chunks are freed, and the chunks go before the mixer closes. Their
// sample bytes belong to chunks_, which is destroyed after this body.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const AudioClip& clip, int pitchKey) {
    // The key holds the clip's address, so a clip must stay in place, unchanged, while this
    // backend uses it.
    auto key = std::make_pair(&clip, pitchKey);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;

    std::vector<int16_t> mono = resampleForPitch(clip, rate_, pitchKey / 100.0f);
    if (mono.empty()) return nullptr;
    // Spread the mono samples over the device channels as signed 16-bit frames.
    const int ch = std::max(1, channels_);
    std::vector<int16_t> frames(mono.size() * ch);
    for (size_t i = 0; i < mono.size(); ++i)
        for (int c = 0; c < ch; ++c) frames[i * ch + c] = mono[i];

    Chunk chunk;
    if (format_ == AUDIO_S16SYS) {
        chunk.bytes.resize(frames.size() * sizeof(int16_t));
        std::memcpy(chunk.bytes.data(), frames.data(), chunk.bytes.size());
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(ch), rate_, format_, static_cast<Uint8>(ch), rate_) < 0) {
            spdlog::warn("Audio: cannot convert clip '{}' to the device format ({})", clip.name, SDL_GetError());
            return nullptr;
        }
        cvt.len = static_cast<int>(frames.size() * sizeof(int16_t));
        // SDL converts in place, so the buffer needs room for the largest intermediate size, len
        // times len_mult; len_cvt then gives the size to keep.
        chunk.bytes.resize(static_cast<size_t>(cvt.len) * std::max(1, cvt.len_mult));
        std::memcpy(chunk.bytes.data(), frames.data(), static_cast<size_t>(cvt.len));
        cvt.buf = chunk.bytes.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            spdlog::warn("Audio: cannot convert clip '{}' ({})", clip.name, SDL_GetError());
            return nullptr;
        }
        chunk.bytes.resize(static_cast<size_t>(cvt.len_cvt));
    }
    // Mix_QuickLoad_RAW keeps a pointer to these bytes and copies nothing, so they must have their
    // final size by now.
    chunk.chunk = Mix_QuickLoad_RAW(chunk.bytes.data(), static_cast<Uint32>(chunk.bytes.size()));
    if (!chunk.chunk) {
        spdlog::warn("Audio: cannot make a chunk for clip '{}' ({})", clip.name, Mix_GetError());
        return nullptr;
    }
    // The vector's buffer does not move when the Chunk is moved into the map.
    return chunks_.emplace(key, std::move(chunk)).first->second.chunk;
}

VoiceId SdlAudioBackend::startVoice(const AudioClip& clip, float volume, float pitch, bool loop) {
    int pitchKey = pitchKeyOf(pitch);
    Mix_Chunk* chunk = chunkFor(clip, pitchKey);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) {
        if (!warnedNoChannel_) spdlog::warn("Audio: all {} channels busy; '{}' skipped", kChannelCount, clip.name);
        warnedNoChannel_ = true;
        return 0;
    }
    // A channel keeps its earlier volume, so each start sets it anew.
    Mix_Volume(channel, mixVolume(volume));
    // The channel may still be booked to a voice that ended on its own.
    if (VoiceId old = channelVoice_[channel]) voices_.erase(old);
    VoiceId id = next_++;
    voices_[id] = Voice{&clip, channel, pitchKey, loop};
    channelVoice_[channel] = id;
    return id;
}

const SdlAudioBackend::Voice* SdlAudioBackend::liveVoice(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return nullptr;
    if (channelVoice_[it->second.channel] != voice) return nullptr;
    return &it->second;
}

void SdlAudioBackend::stopVoice(VoiceId voice) {
    if (const Voice* v = liveVoice(voice)) {
        // v points into voices_, so the channel work comes before the erase.
        Mix_HaltChannel(v->channel);
        channelVoice_[v->channel] = 0;
    }
    voices_.erase(voice);
}

bool SdlAudioBackend::isVoicePlaying(VoiceId voice) const {
    const Voice* v = liveVoice(voice);
    return v && Mix_Playing(v->channel) != 0;
}

void SdlAudioBackend::setVoiceVolume(VoiceId voice, float volume) {
    if (const Voice* v = liveVoice(voice)) Mix_Volume(v->channel, mixVolume(volume));
}

void SdlAudioBackend::setVoicePitch(VoiceId voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !liveVoice(voice)) return;
    Voice& v = it->second;
    int key = pitchKeyOf(pitch);
    // On a loop at pitch 1, a change to 1.004 still rounds to key 100 and does not restart it.
    if (key == v.pitchKey || !v.loop) return;
    Mix_Chunk* chunk = chunkFor(*v.clip, key);
    // On failure pitchKey stays as it was, so the old chunk plays on and a later call tries again.
    if (!chunk) return;
    v.pitchKey = key;
    Mix_PlayChannel(v.channel, chunk, -1);
}

void SdlAudioBackend::advance(double) {
    // Drop the books of voices that ended on their own.
    for (auto it = voices_.begin(); it != voices_.end();) {
        const Voice& v = it->second;
        bool live = channelVoice_[v.channel] == it->first && Mix_Playing(v.channel) != 0;
        if (!live) {
            // Free the channel only if this voice still holds it; a newer voice's booking must
            // survive.
            if (channelVoice_[v.channel] == it->first) channelVoice_[v.channel] = 0;
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cc
