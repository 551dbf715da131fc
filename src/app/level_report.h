#pragma once
// The JSON line a level's end prints for autoplay runs.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace cc {

class Engine;

class LevelWatch {
public:
    explicit LevelWatch(Engine& engine);
    // {"event":"level_end","scene":"1","result":"won","stars":null,"coins":null,
    //  "level_seconds":23.4,"shots":87,"balls_left":33,"balls_paid":0,"bonuses":{"ButtonFrequencyBalls":1},
    //  "bombs":0,"coins_spent":0,"pickups":1}
    std::string report(const std::string& result) const;
    // The same with the stars and coins the win window showed.
    std::string report(const std::string& result, int stars, int coins) const;
    // Units of each bonus kind used in the level, by stock key.
    void setBonusesUsed(const std::map<std::string, int>& used) { bonuses_ = used; }

private:
    nlohmann::ordered_json line(const std::string& result) const;
    Engine& engine_;
    double startedAt_;
    int spentAtStart_;
    int payoutsAtStart_;  // pickups' payouts and balls before the level
    int paidAtStart_;
    std::map<std::string, int> bonuses_;
    int bombsAtStart_;
};

}  // namespace cc
