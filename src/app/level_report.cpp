#include "app/level_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "shooting/pool_balls.h"

namespace cc {

LevelWatch::LevelWatch(Engine& engine) : engine_(engine), startedAt_(engine.time().realTime) {}

std::string LevelWatch::report(const std::string& result) const { return line(result).dump(); }

std::string LevelWatch::report(const std::string& result, int stars, int coins) const {
    nlohmann::ordered_json j = line(result);
    j["stars"] = stars;
    j["coins"] = coins;
    return j.dump();
}

nlohmann::ordered_json LevelWatch::line(const std::string& result) const {
    nlohmann::ordered_json j;
    j["event"] = "level_end";
    j["scene"] = engine_.sceneName();
    j["result"] = result;
    j["stars"] = nullptr;
    j["coins"] = nullptr;
    j["level_seconds"] = std::round((engine_.time().realTime - startedAt_) * 10.0) / 10.0;
    // No bonus in these levels changes the budget, so every ball used is a shot.
    j["shots"] = poolBalls::BallsCountForText - poolBalls::BallsCount;
    j["balls_left"] = poolBalls::BallsCount.get();
    return j;
}

}  // namespace cc
