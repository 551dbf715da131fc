// The stored sound setting on the real level rig: what the player saves in the
// pause menu holds in the next level from its first frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/prefs_store.h"
#include "platform/ui/toggle.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Checks that the stored sound setting reaches both the sound holder and the menu's toggle when a
// level starts. One test saves the setting through the menu and loads a second level; the other
// writes it to the store directly and tries several values and scenes. The setting has to be
// stored before the level loads, because it is read at the start.
constexpr const char* kMenu = "StandardLevel/Canvas/PauseMenu";

bool soundHolderOn() { return AudioControl::trEnableSounds.get()->activeSelf(); }
bool soundToggleOn() { return CanvasControl::GetToggleSounds.get()->getIsOn(); }

TEST(SoundSetting, SoundSavedOffInThePauseMenuStaysOffInTheNextLevel) {
    Harness h{gameAssets()};
    h.loadString(rigLevel(20), "1");
    h.step();
    ASSERT_TRUE(soundHolderOn());
    h.tap("StandardLevel/Canvas/ButtonsPanel/InGameButtons/PauseButton");
    h.tap(std::string(kMenu) + "/ToggleSounds");
    h.tap(std::string(kMenu) + "/ResumeButton");
    h.tap(std::string(kMenu) + "/SaveChanges/Panel/SaveButton");
    ASSERT_EQ(h.prefs().getInt("Sounds_Bool", -1), 0);

    // Loading through the same harness keeps the preferences, so the saved 0 is what the second
    // level finds.
    h.loadString(rigLevel(20), "2");
    h.step();
    EXPECT_FALSE(soundHolderOn());
    EXPECT_FALSE(soundToggleOn());
}

TEST(SoundSetting, LevelStartAppliesTheStoredSettingButTrainingKeepsItsOwn) {
    struct Case {
        int stored;  // -1: no key
        const char* scene;
        bool on;
    };
    // In an ordinary level a missing key or 1 means on, while 0 and even 7 mean off. The training
    // scenes stay on despite a stored 0.
    for (const Case& c : {Case{-1, "3", true}, Case{1, "3", true}, Case{0, "3", false}, Case{7, "3", false},
                          Case{0, "TrainingScene", true}, Case{0, "TrainingScene2", true}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " in " + c.scene);
        Harness h{gameAssets()};
        if (c.stored >= 0) h.prefs().setInt("Sounds_Bool", c.stored);
        h.loadString(rigLevel(20), c.scene);
        h.step();
        EXPECT_EQ(soundHolderOn(), c.on);
        EXPECT_EQ(soundToggleOn(), c.on);
    }
}

}  // namespace
}  // namespace cc::test
