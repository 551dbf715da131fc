#pragma once
// Watches a level from outside, between frames, and says when its level_end
// line is due: at the same frame and with the same figures as autoplay prints
// it, but without playing. Replays use it to print their lines, and a
// recorded run uses it to note the lines its replay must match.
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
