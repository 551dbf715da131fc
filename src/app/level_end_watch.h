#pragma once
// Watches a level from outside, between frames, and says when its level_end
// line is due, without playing. Autoplay runs and replays print their lines
// through it, and a recorded run notes the lines its replay must match.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/level_report.h"

namespace cc {

class Engine;

class LevelEndWatch {
public:
    explicit LevelEndWatch(Engine& engine);
    ~LevelEndWatch();

    // Call between frames (before each frame, and once after the last): the
    // level_end line due now, if one is.
    std::optional<std::string> look();
    int won() const { return won_; }
    int coins() const { return coins_; }
    bool lostOne() const { return lost_; }

private:
    std::optional<std::string> lookInLevel();
    std::optional<std::string> report(const std::string& result);
    void countBonuses();

    Engine& engine_;
    std::string scene_;
    std::unique_ptr<LevelWatch> watch_;
    std::map<std::string, int> used_;
    std::map<std::string, int> stock_;
    int framesSinceEnd_ = 0;
    bool ended_ = false;
    bool reported_ = false;
    int won_ = 0;
    int coins_ = 0;
    bool lost_ = false;
};

}  // namespace cc
