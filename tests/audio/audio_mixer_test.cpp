/*
 * Checks the mixer's source handles, playback state and clip lookup without a sound device, by
 * reading what a NullAudioBackend has recorded. The fixture hands the backend to the mixer and
 * keeps a plain pointer to it, so a test acts through the mixer and then compares the mixer's
 * answer with the backend's plays, stops and playing count. Clips run out through the seconds
 * passed to update(), so the tests wait for nothing in real time. The last test stands apart from
 * the fixture, with a mixer of its own in a child process, because it gives up its privileges.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/null_audio_backend.h"
#include "prefs/prefs_test_support.h"

#include <filesystem>

namespace cc {
namespace {

// The sample count is the rate times the length: 0.5 s at 1000 samples a second gives 500 samples.
// The factor 1000 must follow sampleRate, or clips would last another time than the tests assume.
AudioClip makeClip(const std::string& name, double seconds) {
    AudioClip c;
    c.name = name;
    c.sampleRate = 1000;
    c.samples.assign(static_cast<size_t>(seconds * 1000), 1000);
    return c;
}

class AudioMixerTest : public ::testing::Test {
protected:
    // The pointer is taken before the move, which leaves the local unique_ptr empty.
    AudioMixerTest() {
        auto backend = std::make_unique<NullAudioBackend>();
        null_ = backend.get();
        mixer_ = std::make_unique<AudioMixer>(std::move(backend));
        mixer_->addClip(makeClip("tick", 0.5));
        mixer_->addClip(makeClip("hum", 1.0));
    }
    // Borrowed from mixer_, which owns the backend; valid as long as the mixer lives.
    NullAudioBackend* null_ = nullptr;
    std::unique_ptr<AudioMixer> mixer_;
};

TEST_F(AudioMixerTest, PlayRecordsClipVolumePitchAndLoop) {
    SourceId s = mixer_->createSource();
    mixer_->setClip(s, "hum");
    mixer_->setVolume(s, 0.4f);
    mixer_->setPitch(s, 2.42f);
    mixer_->setLoop(s, true);
    mixer_->play(s);
    ASSERT_EQ(null_->plays().size(), 1u);
    EXPECT_EQ(null_->plays()[0].clip, "hum");
    EXPECT_FLOAT_EQ(null_->plays()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(null_->plays()[0].pitch, 2.42f);
    EXPECT_TRUE(null_->plays()[0].loop);
    EXPECT_TRUE(mixer_->isPlaying(s));

    // A pitch change reaches the live voice.
    mixer_->setPitch(s, 0.68f);
    EXPECT_FLOAT_EQ(mixer_->pitch(s), 0.68f);
    // No time passes here, so the source cannot have ended by itself and must have survived the
    // pitch change.
    mixer_->update(0.0);
    ASSERT_TRUE(mixer_->isPlaying(s));

    mixer_->stop(s);
    EXPECT_FALSE(mixer_->isPlaying(s));
    EXPECT_EQ(null_->stopCount(), 1);
    EXPECT_EQ(null_->playingCount(), 0);
}

// At pitch 2 the 0.5 s clip lasts 0.5 / 2 = 0.25 s: it still plays at 0.2 s and is over at 0.3 s.
// The loop, at its default pitch, is still playing at 5.3 s, long past its clip's length.
TEST_F(AudioMixerTest, OneShotEndsByPitchedDurationAndLoopDoesNot) {
    SourceId once = mixer_->createSource();
    mixer_->setClip(once, "tick");  // 0.5 s
    mixer_->setPitch(once, 2.0f);   // ends after 0.25 s
    SourceId loop = mixer_->createSource();
    mixer_->setClip(loop, "tick");
    mixer_->setLoop(loop, true);
    mixer_->play(once);
    mixer_->play(loop);

    mixer_->update(0.2);
    EXPECT_TRUE(mixer_->isPlaying(once));
    mixer_->update(0.1);
    EXPECT_FALSE(mixer_->isPlaying(once));
    mixer_->update(5.0);
    EXPECT_TRUE(mixer_->isPlaying(loop));
}

// The second play adds a record but replaces the voice, so two plays leave one playing. At 0.4 +
// 0.2 = 0.6 s the first would be past its 0.5 s, while the restarted one is at 0.2 s.
TEST_F(AudioMixerTest, PlayRestartsAPlayingSource) {
    SourceId s = mixer_->createSource();
    mixer_->setClip(s, "tick");
    mixer_->play(s);
    mixer_->update(0.4);
    mixer_->play(s);
    EXPECT_EQ(null_->plays().size(), 2u);
    EXPECT_EQ(null_->playingCount(), 1);
    // Restarted from the beginning, so it outlives the first play's end.
    mixer_->update(0.2);
    EXPECT_TRUE(mixer_->isPlaying(s));
}

TEST_F(AudioMixerTest, InaudibleSourceIsSilentAndGoingInaudibleStopsIt) {
    SourceId s = mixer_->createSource();
    mixer_->setClip(s, "hum");
    mixer_->setLoop(s, true);
    mixer_->play(s);
    ASSERT_TRUE(mixer_->isPlaying(s));

    mixer_->setAudible(s, false);
    EXPECT_FALSE(mixer_->isPlaying(s));
    // A play on an inaudible source is dropped and leaves no record, which is why the count stays
    // at 1.
    mixer_->play(s);
    EXPECT_FALSE(mixer_->isPlaying(s));
    EXPECT_EQ(null_->plays().size(), 1u);

    mixer_->setAudible(s, true);
    mixer_->play(s);
    EXPECT_TRUE(mixer_->isPlaying(s));
}

TEST_F(AudioMixerTest, StaleAndEmptyHandlesAndMissingClipsDoNothing) {
    SourceId s = mixer_->createSource();
    mixer_->setClip(s, "hum");
    mixer_->play(s);
    mixer_->destroySource(s);
    EXPECT_EQ(null_->playingCount(), 0);
    EXPECT_FALSE(mixer_->isValid(s));

    // The slot is reused with a new generation; the old handle must not reach it.
    SourceId again = mixer_->createSource();
    // The same index proves that the slot really was reused; with a fresh slot the checks on the
    // old handle would show nothing.
    EXPECT_EQ(again.index, s.index);
    mixer_->setClip(again, "tick");
    mixer_->play(s);
    mixer_->stop(s);
    EXPECT_EQ(null_->plays().size(), 1u);
    EXPECT_FALSE(mixer_->isPlaying(again));

    // A default SourceId stands for no source, so playing it must add no record.
    mixer_->play(SourceId{});
    SourceId silent = mixer_->createSource();
    mixer_->setClip(silent, "no_such_clip");
    mixer_->play(silent);
    EXPECT_FALSE(mixer_->isPlaying(silent));
    EXPECT_EQ(null_->plays().size(), 1u);
}

// The extension is dropped in the lookup, and the backend sees the clip under its own name.
TEST_F(AudioMixerTest, ClipsAreFoundByNameOrFileName) {
    SourceId s = mixer_->createSource();
    mixer_->setClip(s, "tick.wav");
    mixer_->play(s);
    ASSERT_EQ(null_->plays().size(), 1u);
    EXPECT_EQ(null_->plays()[0].clip, "tick");
}

// A clip's length is divided by its pitch, so zero or a negative pitch would give no usable end
// time.
TEST_F(AudioMixerTest, PitchIsKeptPositive) {
    SourceId s = mixer_->createSource();
    mixer_->setPitch(s, 0.0f);
    EXPECT_GT(mixer_->pitch(s), 0.0f);
    mixer_->setPitch(s, -3.0f);
    EXPECT_GT(mixer_->pitch(s), 0.0f);
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// Clip folders and names the system refuses to look at (a folder the player may not read, a
// name too long for a path, a folder under the clip's name, a NUL byte): the clip is silent and
// the game goes on. Run as a user without privileges, for whom the folder's mode counts.
TEST(AudioMixerClipLookup, NamesAndFoldersTheSystemRefusesGiveASilentClip) {
    test::ScratchDir dir;
    const std::filesystem::path locked = dir.path() / "locked";
    std::filesystem::create_directories(locked / "inner");
    std::filesystem::create_directories(dir.path() / "open" / "folder.wav");
    // The inner folder is made before this, as nothing can be created below once the mode is
    // cleared.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Dropping privileges is confined to a child process so that the test runner keeps its own.
    // The count comes back as text, and the expectation is checked in the parent.
    const std::string report = test::inChildProcess([&] {
        test::becomeUserWithoutPrivileges();
        AudioMixer mixer(std::make_unique<NullAudioBackend>());
        mixer.addClipDirectory((locked / "inner").string());
        mixer.addClipDirectory((dir.path() / "open").string());
        int silent = 0;
        // The explicit length 3 keeps the NUL byte inside the name; without it the string would
        // end at "a". All four names must give no clip, hence the expected "4".
        for (const std::string& name : {std::string("coin"), std::string(300, 'a'), std::string("folder"),
                                         std::string("a\0b", 3)})
            silent += mixer.clip(name) == nullptr;
        return std::to_string(silent);
    });
    // Restored before the scratch folder goes out of scope, so that its owner can enter and delete
    // it again.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(report, "4");
}

}  // namespace
}  // namespace cc
