#include "app/level_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "bonuses/bonus_market.h"
#include "bonuses/fast_fire.h"
#include "bonuses/special_ball_pickups.h"
#include "platform/core/engine.h"
#include "shooting/pool_balls.h"

namespace cc {

LevelWatch::LevelWatch(Engine& engine)
    : engine_(engine), startedAt_(engine.time().realTime), spentAtStart_(CoinsPoints::CoinsSpent) {}

std::string LevelWatch::report(const std::string& result) const { return line(result).dump(); }

std::string LevelWatch::report(const std::string& result, int stars, int coins) const {
    nlohmann::ordered_json j = line(result);
    j["stars"] = stars;
    j["coins"] = coins;
    return j.dump();
}

namespace {
// A pickup taken keeps its hit flag cleared, hidden or not, until the level goes.
int pickupsTaken(const GameObject& o) {
    int n = 0;
    if (const ActivateBonusBalls* p = o.getComponent<ActivateBonusBalls>(); p && !p->OneShot) ++n;
    if (const StartSpecialBallFrequency* p = o.getComponent<StartSpecialBallFrequency>(); p && !p->oneToch) ++n;
    for (size_t i = 0; i < o.childCount(); ++i) n += pickupsTaken(*o.child(i));
    return n;
}
}  // namespace

nlohmann::ordered_json LevelWatch::line(const std::string& result) const {
    nlohmann::ordered_json j;
    j["event"] = "level_end";
    j["scene"] = engine_.sceneName();
    j["result"] = result;
    j["stars"] = nullptr;
    j["coins"] = nullptr;
    j["level_seconds"] = std::round((engine_.time().realTime - startedAt_) * 10.0) / 10.0;
    // Balls fired during fast fire are not counted, so this is the balls spent.
    j["shots"] = poolBalls::BallsCountForText - poolBalls::BallsCount;
    j["balls_left"] = poolBalls::BallsCount.get();
    j["bonuses"] = nlohmann::ordered_json::object();
    for (const auto& [key, units] : bonuses_) j["bonuses"][key] = units;
    j["coins_spent"] = CoinsPoints::CoinsSpent - spentAtStart_;
    int pickups = 0;
    for (const auto& root : engine_.roots()) pickups += pickupsTaken(*root);
    j["pickups"] = pickups;
    return j;
}

}  // namespace cc
