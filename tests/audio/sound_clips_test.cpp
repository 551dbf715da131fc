/*
 * Follows sound data from WAV bytes to a playing voice. The generated clips are loaded from a
 * directory fixed at compile time and measured for level, length and clean ends; small WAV images
 * built in memory test the decoder's results and its refusals. The resampler is checked on a plain
 * ramp, and the last test plays a generated loop through the SDL backend, so the generated sounds
 * must exist before these tests run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/resample.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/audio/wav_reader.h"

namespace cc {
namespace {

std::string soundsDir() { return std::string(CC_GENERATED_DIR) + "/sounds"; }

// The name is both the file's stem and the test's suffix, so it must keep to letters, digits and
// underscores; loop picks which check of the clip's ends applies.
struct ClipCase {
    const char* name;
    bool loop;
};

class GeneratedClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(GeneratedClipTest, DecodesAsAudibleMonoWithoutClipping) {
    std::string error;
    auto clip = loadWav(soundsDir() + "/" + GetParam().name + ".wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GT(clip->duration(), 0.03);
    EXPECT_LT(clip->duration(), 3.0);
    int peak = 0;
    double energy = 0.0;
    for (int16_t s : clip->samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        energy += static_cast<double>(s) * s;
    }
    double rms = std::sqrt(energy / clip->samples.size()) / 32768.0;
    EXPECT_GT(rms, 0.02) << "too quiet";
    EXPECT_LT(peak, 32767) << "clipped";
    if (GetParam().loop) {
        // A loop's seam must not jump further than neighbouring samples inside the clip do.
        int steepest = 0;
        for (size_t i = 1; i < clip->samples.size(); ++i)
            steepest = std::max(steepest, std::abs(clip->samples[i] - clip->samples[i - 1]));
        // When a loop repeats, the first sample follows the last, so this pair is the one step the
        // scan above does not cover.
        int seam = std::abs(clip->samples.back() - clip->samples.front());
        EXPECT_LE(seam, steepest) << "audible click at the loop seam";
    } else {
        // One-shots start and end in silence.
        EXPECT_LT(std::abs(clip->samples.front()), 200);
        EXPECT_LT(std::abs(clip->samples.back()), 200);
    }
}

INSTANTIATE_TEST_SUITE_P(AllClips, GeneratedClipTest,
                         ::testing::Values(ClipCase{"box_destroyed", false}, ClipCase{"ball_hit", false},
                                           ClipCase{"explosion", false}, ClipCase{"event_chime", false},
                                           ClipCase{"timer_tick", false}, ClipCase{"laser_hum", true},
                                           ClipCase{"ball_stream", true}, ClipCase{"coin", false},
                                           ClipCase{"wind", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a small WAV image in memory. The arguments are written unchecked, so the tests can ask
// for formats the decoder must refuse; withFmt false leaves the fmt chunk out.
std::vector<uint8_t> wavBytes(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits,
                              const std::vector<uint8_t>& data, bool withFmt = true) {
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int n) {
        // Lowest byte first, as RIFF wants: 44100 in four bytes gives 44 AC 00 00.
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size stays zero, even in images that must decode, so the decoder may not depend on
    // it.
    put(0, 4);
    tag("WAVE");
    if (withFmt) {
        tag("fmt ");
        put(16, 4);
        put(encoding, 2);
        put(channels, 2);
        put(rate, 4);
        // Bytes per second, then bytes per frame: 22050 Hz 16-bit stereo gives 88200 and 4.
        put(rate * channels * bits / 8, 4);
        put(channels * bits / 8, 2);
        put(bits, 2);
    }
    tag("data");
    put(static_cast<uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(WavReader, DecodesPcmAndMixesStereoDown) {
    // Two stereo frames of 16-bit: (1000, 3000), (-2000, 0).
    std::vector<uint8_t> data = {0xE8, 0x03, 0xB8, 0x0B, 0x30, 0xF8, 0x00, 0x00};
    std::string error;
    auto clip = decodeWav(wavBytes(1, 2, 22050, 16, data), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 22050);
    ASSERT_EQ(clip->samples.size(), 2u);
    // Each frame becomes the mean of its channels: (1000 + 3000) / 2 and (-2000 + 0) / 2.
    EXPECT_EQ(clip->samples[0], 2000);
    EXPECT_EQ(clip->samples[1], -1000);

    auto eight = decodeWav(wavBytes(1, 1, 8000, 8, {128, 255, 0}), error);
    ASSERT_TRUE(eight) << error;
    // 8-bit samples are unsigned around 128: 255 becomes (255 - 128) * 256 = 32512 and 0 becomes
    // -32768.
    EXPECT_EQ(eight->samples, (std::vector<int16_t>{0, 127 * 256, -128 * 256}));
}

TEST(WavReader, RefusesBadFilesWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"empty", {}, "RIFF"},
        {"text", std::vector<uint8_t>(20, 'x'), "RIFF"},
        {"no fmt", wavBytes(1, 1, 44100, 16, {0, 0}, false), "fmt"},
        {"float", wavBytes(3, 1, 44100, 32, {0, 0, 0, 0}), "PCM"},
        {"24 bit", wavBytes(1, 1, 44100, 24, {0, 0, 0}), "bit"},
        {"six channels", wavBytes(1, 6, 44100, 16, std::vector<uint8_t>(12)), "channels"},
        {"zero rate", wavBytes(1, 1, 0, 16, {0, 0}), "rate"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from the one before cannot match.
        std::string error;
        EXPECT_FALSE(decodeWav(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(loadWav("/nonexistent/x.wav", error));
    EXPECT_NE(error.find("/nonexistent/x.wav"), std::string::npos);
}

TEST(WavReader, TruncatedDataIsReadAsFarAsItGoes) {
    const auto whole = wavBytes(1, 1, 44100, 16, {1, 0, 2, 0, 3, 0});
    // Cut inside the second-to-last sample.
    const std::vector<uint8_t> bytes(whole.begin(), whole.end() - 3);
    std::string error;
    auto clip = decodeWav(bytes, error);
    ASSERT_TRUE(clip) << error;
    // The header still promises 6 bytes but 3 are left: one whole sample and half of the next,
    // which is dropped.
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{1}));
}

TEST(Resample, PitchScalesLengthAndKeepsShape) {
    AudioClip c;
    c.sampleRate = 1000;
    // A ramp whose values equal their index, so an output value tells which source position was
    // read.
    for (int i = 0; i < 1000; ++i) c.samples.push_back(static_cast<int16_t>(i));
    EXPECT_EQ(resampleForPitch(c, 1000, 1.0f), c.samples);
    auto up = resampleForPitch(c, 1000, 2.0f);
    EXPECT_EQ(up.size(), 500u);
    EXPECT_EQ(up[100], 200);
    auto down = resampleForPitch(c, 1000, 0.5f);
    // Half steps from position 0 to 999 inclusive: 999 / 0.5 + 1 = 1999, not 2000.
    EXPECT_EQ(down.size(), 1999u);
    EXPECT_EQ(down[301], 151);  // halfway between 150 and 151, rounded
    // A device at twice the rate needs twice the samples for the same duration.
    EXPECT_EQ(resampleForPitch(c, 2000, 1.0f).size(), 1999u);
    EXPECT_TRUE(resampleForPitch(c, 1000, 0.0f).empty());
}

// The real backend under SDL's dummy audio driver (the test environment sets it).
TEST(SdlAudioBackend, PlaysStopsAndCachesOneChunkPerPitch) {
    // Never a real device from a test run.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variable has to be set before this, as SDL reads it when audio is opened.
    auto backend = SdlAudioBackend::open();
    if (!backend) GTEST_SKIP() << "no audio driver available";
    std::string error;
    auto clip = loadWav(soundsDir() + "/laser_hum.wav", error);
    ASSERT_TRUE(clip) << error;
    VoiceId v = backend->startVoice(*clip, 0.5f, 1.0f, true);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(backend->isVoicePlaying(v));
    backend->setVoicePitch(v, 2.42f);
    EXPECT_TRUE(backend->isVoicePlaying(v));
    // One chunk for pitch 1.0 and one for 2.42; the first stays cached after the change.
    EXPECT_EQ(backend->cachedChunkCount(), 2u);
    backend->setVoicePitch(v, 2.421f);  // same hundredth: no new chunk
    EXPECT_EQ(backend->cachedChunkCount(), 2u);
    backend->stopVoice(v);
    EXPECT_FALSE(backend->isVoicePlaying(v));
    backend->advance(0.0);
    EXPECT_FALSE(backend->isVoicePlaying(v));
}

}  // namespace
}  // namespace cc
