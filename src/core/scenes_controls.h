#pragma once
// Scene navigation bound to buttons (restart, next level, a level button, a
// named scene, the main menu), and the total playing time, which grows by one
// per real second while a scene with this behaviour is loaded.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

class ScenesControls : public Behaviour {
public:
    float TotalPlayingTime_ForAllSessions = 0.0f;
    float WaitTime = 1.0f;  // real seconds between two additions

    static constexpr int kMainMenuIndex = 1;

    void onCreate() override;

    // The arguments of Scenes, NextLevel and ButtonLevelString come from the
    // bindings and are not used.
    void Scenes(int NumberScene);
    void NextLevel(int nextLvelNumber);
    void ButtonLevelString(const std::string& ButtonLevelName);
    void SceneNameString(const std::string& LevelName);
    void LoadSceneMenu();
    void RestartTotalPlayingTimeCoroutine();

private:
    Routine playingTimeRoutine();
};

}  // namespace cc
