#include "app/level_end_watch.h"

#include "bonuses/bonus_stock.h"
#include "platform/core/engine.h"
#include "presentation/canvas_control.h"
#include "shooting/level_result.h"
#include "app/autoplay.h"
#include "photo/photo_pool.h"
#include "shooting/level_kind.h"
#include "shooting/pool_balls.h"

namespace cc {

namespace {
// The win window rates the level in its start hook: autoplay reports it on
// its third look at the shown window.
constexpr int kWinLooks = 2;

std::optional<std::string> shownEnd() {
    GameObject* lose = ButtonsControl::LooseButtons.get().get();
    if (lose && lose->activeInHierarchy()) return "lost";
    GameObject* win = ButtonsControl::WinButtons.get().get();
    if (win && win->activeInHierarchy()) return "won";
    return std::nullopt;
}
}  // namespace

LevelEndWatch::LevelEndWatch(Engine& engine) : engine_(engine) {}

LevelEndWatch::~LevelEndWatch() = default;

// Every kind on the panel is reported, used or not; a unit counts as used
// when its stock goes down.
void LevelEndWatch::countBonuses() {
    if (used_.empty())
        if (GameObject* holder = bonusPanel())
            if (GameObject* panel = holder->child(0))
                for (size_t i = 0; i < panel->childCount(); ++i) {
                    const std::string& key = panel->child(i)->name();
                    used_[key] = 0;
                    stock_[key] = readStock(key);
                }
    for (auto& [key, units] : used_) {
        const int now = readStock(key);
        if (now < stock_[key]) units += stock_[key] - now;
        stock_[key] = now;
    }
}

std::optional<std::string> LevelEndWatch::report(const std::string& result) {
    reported_ = true;
    watch_->setBonusesUsed(used_);
    if (result == "won") {
        ++won_;
        const LevelResultKind& rating = photoLevelRunning() ? StarsRecords_PhotoLevel::kKind : starsRecords::kKind;
        coins_ += *rating.CointsPoints;
        return watch_->report(result, *rating.rateStar, *rating.CointsPoints);
    }
    lost_ = true;
    return watch_->report(result);
}

std::optional<std::string> LevelEndWatch::lookInLevel() {
    if (reported_) return std::nullopt;
    const std::optional<std::string> end = shownEnd();
    if (!end) {
        countBonuses();
        return std::nullopt;
    }
    if (!ended_) {
        ended_ = true;
        framesSinceEnd_ = 0;
    } else {
        ++framesSinceEnd_;
    }
    if (*end == "won" && framesSinceEnd_ < kWinLooks) return std::nullopt;
    return report(*end);
}

std::optional<std::string> LevelEndWatch::look() {
    if (engine_.sceneName() != scene_) {
        scene_ = engine_.sceneName();
        watch_.reset();
        used_.clear();
        stock_.clear();
        ended_ = false;
        reported_ = false;
    }
    // The menus are no level; a level is known once its ball pool is.
    if (scene_ == "MainMenu" || scene_ == "StandartLevels" || scene_ == "MenuPhotoLevels" ||
        !(poolBalls::tr.get() || PoolBallsPhotoLevel::tr.get()))
        return std::nullopt;
    if (!watch_) watch_ = std::make_unique<LevelWatch>(engine_);
    return lookInLevel();
}

}  // namespace cc
