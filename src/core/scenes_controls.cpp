/*
 * Turns button operations into checked scene requests and keeps the stored playing time. The
 * navigation methods work out an index or a name and leave the loading to the two request
 * functions. Apart from them, a routine started in onCreate raises the total and stores it after
 * each wait.
 */
#include "core/scenes_controls.h"

#include <spdlog/spdlog.h>

#include "core/scene_requests.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_library.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace cc {

namespace {
constexpr const char* kPlayingTimeKey = "TotalPlayingTime_Minutes";
}  // namespace

void ScenesControls::onCreate() {
    // Read before the routine starts, since each tick writes this field over the stored value.
    TotalPlayingTime_ForAllSessions = prefs().getFloat(kPlayingTimeKey);
    startRoutine(playingTimeRoutine());
}

void ScenesControls::RestartTotalPlayingTimeCoroutine() { startRoutine(playingTimeRoutine()); }

Routine ScenesControls::playingTimeRoutine() {
    co_await WaitRealSeconds{WaitTime};
    // The step is one per wait, whatever WaitTime is: at the default of 1 the stored value counts
    // seconds, not minutes, and with WaitTime 2 it would grow by 30 in a minute.
    TotalPlayingTime_ForAllSessions += 1.0f;
    prefs().setFloat(kPlayingTimeKey, TotalPlayingTime_ForAllSessions);
    // Each run makes a single tick and ends after starting the next one.
    startRoutine(playingTimeRoutine());
}

void ScenesControls::Scenes(int) {
    const int index = engine().sceneBuildIndex();
    if (index < 0) {
        spdlog::warn("Scenes: \"{}\" is not in the build list, so it cannot be restarted", engine().sceneName());
        return;
    }
    // A restart is a plain load of the scene's own build index.
    requestSceneByIndex(engine(), index, "the restart button");
}

void ScenesControls::NextLevel(int) {
    const int index = engine().sceneBuildIndex();
    const int count = static_cast<int>(engine().scenes().buildList().size());
    // With 12 scenes index 11 is the last, as 11 + 1 reaches the count. An index below zero has to
    // stop here too, because -1 + 1 would ask for scene 0.
    if (index < 0 || index + 1 >= count) {
        // The last level has no successor: the player stays on its win window.
        spdlog::warn("Scenes: \"{}\" is the last scene in the build list, there is no next level to load",
                     engine().sceneName());
        return;
    }
    requestSceneByIndex(engine(), index + 1, "the next-level button");
}

void ScenesControls::ButtonLevelString(const std::string&) {
    // The target is the name of the object itself; on a level button that is the number and suffix
    // given by buildLevelMenu.
    requestSceneByName(engine(), gameObject().name(), "level button \"" + gameObject().name() + "\"");
}

void ScenesControls::SceneNameString(const std::string& LevelName) {
    requestSceneByName(engine(), LevelName, "button \"" + gameObject().name() + "\"");
}

void ScenesControls::LoadSceneMenu() { requestSceneByIndex(engine(), kMainMenuIndex, "the menu button"); }

}  // namespace cc

using cc::ScenesControls;
CC_REGISTER_COMPONENT(ScenesControls) {
    t.field("TotalPlayingTime_ForAllSessions", &ScenesControls::TotalPlayingTime_ForAllSessions);
    t.field("WaitTime", &ScenesControls::WaitTime);
    t.op("Scenes", &ScenesControls::Scenes);
    t.op("NextLevel", &ScenesControls::NextLevel);
    t.op("ButtonLevelString", &ScenesControls::ButtonLevelString);
    t.op("SceneNameString", &ScenesControls::SceneNameString);
    t.op("LoadSceneMenu", &ScenesControls::LoadSceneMenu);
    t.op("RestartTotalPlayingTimeCoroutine", &ScenesControls::RestartTotalPlayingTimeCoroutine);
}
