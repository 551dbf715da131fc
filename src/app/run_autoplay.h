#pragma once
// Autoplay of a whole run, as a player goes through the game: from the boot
// scene through the main menu into the level menu, the first unlocked level
// not yet won in this run, and on each win the next-level button, until the
// asked number of levels is won or one is lost.
#include <memory>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "app/autoplay.h"
#include "app/level_end_watch.h"

namespace cc {

class Engine;
class GameObject;

class RunAutoplayer {
public:
    // `photo`: through the photo level menu and its levels.
    RunAutoplayer(Engine& engine, int levelsToWin, bool useBonuses = false, PlayerSkill skill = {},
                  bool photo = false);
    // Feeds the input for the coming frame; prints level_end lines as levels end.
    void beforeFrame();
    bool finished() const { return finished_; }
    bool lostOne() const { return watch_.lostOne(); }
    int won() const { return watch_.won(); }
    int coins() const { return watch_.coins(); }

private:
    void onSceneChanged();
    void inMainMenu();
    void inLevelMenu();
    bool dragList();
    void scrollToward(GameObject& button);
    void inLevel();

    Engine& engine_;
    int levelsToWin_;
    bool useBonuses_;
    bool photo_;
    PlayerSkill skill_;
    FingerTap tap_;
    std::string scene_;
    uint64_t sceneFrames_ = 0;
    std::unique_ptr<Autoplayer> player_;
    LevelEndWatch watch_;
    std::set<std::string> wonThisRun_;
    bool reported_ = false;
    int waitFrames_ = 0;
    int dragFrame_ = -1; // the step of a drag of the level list; -1: none
    glm::vec2 dragFrom_{0.0f};
    glm::vec2 dragTo_{0.0f};
    bool finished_ = false;
};

}  // namespace cc
