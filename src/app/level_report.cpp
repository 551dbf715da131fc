#include "app/level_report.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <nlohmann/json.hpp>

#include "bonuses/bonus_market.h"
#include "bonuses/fast_fire.h"
#include "bonuses/special_ball_pickups.h"
#include "bonuses/standing_bomb.h"
#include "features/plus_balls.h"
#include "features/walking_cannon_control.h"
#include "platform/core/engine.h"
#include "shooting/ball_pool.h"
#include "shooting/level_kind.h"

namespace cc {

LevelWatch::LevelWatch(Engine& engine)
    : engine_(engine),
      startedAt_(engine.time().realTime),
      spentAtStart_(CoinsPoints::CoinsSpent),
      payoutsAtStart_(plusBalls::Payouts),
      paidAtStart_(plusBalls::PaidBalls),
      bombsAtStart_(bomb::SetOffCount) {}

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
    std::vector<ActivateBonusBalls*> special;
    std::vector<StartSpecialBallFrequency*> fast;
    o.getComponentsInChildren(special, true);
    o.getComponentsInChildren(fast, true);
    return static_cast<int>(std::count_if(special.begin(), special.end(), [](auto* p) { return !p->OneShot; }) +
                            std::count_if(fast.begin(), fast.end(), [](auto* p) { return !p->oneToch; }));
}
}  // namespace

nlohmann::ordered_json LevelWatch::line(const std::string& result) const {
    nlohmann::ordered_json j;
    j["event"] = "level_end";
    j["scene"] = engine_.sceneName();
    // Standard lines stay as they were; a photo level's says its kind.
    if (photoLevelRunning()) j["kind"] = "photo";
    j["result"] = result;
    j["stars"] = nullptr;
    j["coins"] = nullptr;
    j["level_seconds"] = std::round((engine_.time().realTime - startedAt_) * 10.0) / 10.0;
    // Balls fired during fast fire are not counted, so this is the balls spent;
    // what pickups paid came on top of the level's own.
    const BallPoolKind& pool = runningBallPool();
    j["shots"] = *pool.BallsCountForText + (plusBalls::PaidBalls - paidAtStart_) - *pool.BallsCount;
    j["balls_left"] = pool.BallsCount->get();
    // What pickups and bonus birds paid on top of the level's own balls.
    j["balls_paid"] = plusBalls::PaidBalls - paidAtStart_;
    j["bonuses"] = nlohmann::ordered_json::object();
    for (const auto& [key, units] : bonuses_) j["bonuses"][key] = units;
    j["bombs"] = bomb::SetOffCount - bombsAtStart_;
    j["coins_spent"] = CoinsPoints::CoinsSpent - spentAtStart_;
    // Special-ball pickups taken, and what the ball+ pickups paid out.
    int pickups = plusBalls::Payouts - payoutsAtStart_;
    for (const auto& root : engine_.roots()) pickups += pickupsTaken(*root);
    j["pickups"] = pickups;
    j["cannon"] = WalkingCannonControl::tr.get() ? "walking" : "standard";
    return j;
}

}  // namespace cc
