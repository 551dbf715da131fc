#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// A sound object as levels have it: a holder whose activity is the sound setting, with
// the sources below it.
const char* kScene = R"({"objects": [
  {"name": "SoundsAndMusic", "children": [
    {"name": "Holder", "children": [
      {"name": "Destroy", "components": [{"type": "AudioSource", "clip": "box_destroyed", "volume": 0.8}]},
      {"name": "Stream", "components": [{"type": "AudioSource", "clip": "ball_stream", "loop": true,
                                          "playOnAwake": true}]}
    ]}
  ]}
]})";

class AudioSources : public ::testing::Test {
protected:
    AudioSources() {
        h.loadString(kScene, "SoundTest");
        h.step();
    }
    NullAudioBackend& books() { return *h.engine().system<AudioSystem>()->nullBackend(); }
    // Found through the hierarchy so it works while the holder is hidden.
    AudioSource& source(const std::string& name) {
        return *h.obj("SoundsAndMusic").findChild("Holder")->findChild(name)->getComponent<AudioSource>();
    }
    Harness h;
};

TEST_F(AudioSources, PlayStopAndPitchAreKeptAndOneShotsRunOut) {
    // The looping stream started on its own at load.
    ASSERT_EQ(books().plays().size(), 1u);
    EXPECT_EQ(books().plays()[0].clip, "ball_stream");
    EXPECT_TRUE(books().plays()[0].loop);
    EXPECT_TRUE(source("Stream").isPlaying());

    AudioSource& destroy = source("Destroy");
    destroy.play();
    ASSERT_EQ(books().plays().size(), 2u);
    EXPECT_EQ(books().plays()[1].clip, "box_destroyed");
    EXPECT_FLOAT_EQ(books().plays()[1].volume, 0.8f);
    EXPECT_TRUE(destroy.isPlaying());
    h.stepSeconds(0.5);  // the clip lasts 0.42 s
    EXPECT_FALSE(destroy.isPlaying());

    // Pitch written as a field reaches the playing stream within the frame.
    source("Stream").pitch = 2.42f;
    h.step();
    EXPECT_EQ(books().playingCount(), 1);
    source("Stream").stop();
    EXPECT_FALSE(source("Stream").isPlaying());
    source("Stream").play();
    EXPECT_FLOAT_EQ(books().plays().back().pitch, 2.42f);
}

TEST_F(AudioSources, InactiveHolderSilencesEverythingBelowIt) {
    GameObject& holder = h.obj("SoundsAndMusic/Holder");
    holder.setActive(false);
    EXPECT_FALSE(source("Stream").isPlaying());
    EXPECT_EQ(books().playingCount(), 0);
    source("Destroy").play();
    source("Stream").play();
    h.step(5);
    EXPECT_EQ(books().plays().size(), 1u);  // only the stream's start at load

    // Sounds on again: the stream plays on awake, the one-shot waits to be played.
    h.obj("SoundsAndMusic").findChild("Holder")->setActive(true);
    EXPECT_TRUE(source("Stream").isPlaying());
    EXPECT_FALSE(source("Destroy").isPlaying());
    EXPECT_EQ(books().plays().size(), 2u);
}

TEST_F(AudioSources, DisablingStopsAndEnablingReplaysOnAwake) {
    AudioSource& stream = source("Stream");
    stream.setEnabled(false);
    EXPECT_FALSE(stream.isPlaying());
    stream.play();
    EXPECT_FALSE(stream.isPlaying());
    stream.setEnabled(false);  // no change: nothing happens
    stream.setEnabled(true);
    EXPECT_TRUE(stream.isPlaying());
    EXPECT_EQ(books().plays().size(), 2u);
    // Time scale does not stretch sound: a paused game still lets one-shots end.
    h.engine().setTimeScale(0.0f);
    source("Destroy").play();
    h.stepSeconds(0.5);
    EXPECT_FALSE(source("Destroy").isPlaying());
}

}  // namespace
}  // namespace cc::test
