#include "app/level_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "shooting/pool_balls.h"

namespace cc {

LevelWatch::LevelWatch(Engine& engine) : engine_(engine), startedAt_(engine.time().realTime) {}

std::string LevelWatch::report(const std::string& result) const {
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
    return j.dump();
}

}  // namespace cc
