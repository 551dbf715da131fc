/*
 * Drives one autoplay run from its first frame to its exit code. The constructor settles which of
 * two players acts, the level player or the one that crops a picture, and beforeFrame and finished
 * then both follow that choice. The simulated clock counts from construction and can end either
 * kind of run. Call finish once, after the last frame, since it prints as well as returns the
 * code.
 */
#include "app/autoplay_session.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "photo/capture/permissions.h"
#include "platform/core/engine.h"
#include "platform/core/scene_library.h"

namespace cc {

namespace {
constexpr double kSecondsPerLevel = 600.0;
}  // namespace

// An explicit `seconds` wins over the level count: 3 levels alone give 1800 seconds, and neither
// gives 600. The scene name is read here only, so the starting scene must be current by now.
// Members initialise in declaration order, so menuRun_ has to stay declared before capture_, which
// reads it.
AutoplaySession::AutoplaySession(Engine& engine, std::optional<int> levels, std::optional<double> seconds,
                                 bool bonuses, PlayerSkill skill, bool photo)
    : engine_(engine),
      menuRun_(levels.has_value()),
      limit_(seconds.value_or(kSecondsPerLevel * levels.value_or(1))),
      startedAt_(engine.time().realTime),
      player_(engine, levels.value_or(1), bonuses, skill, photo),
      capture_(!menuRun_ && engine.sceneName() == kCaptureScene ? std::make_unique<CaptureAutoplayer>(engine)
                                                                  : nullptr) {}

std::string AutoplaySession::problem() const {
    if (!menuRun_) return {};
    SceneLibrary& scenes = engine_.scenes();
    // A missing scene would leave the player tapping a button that loads nothing.
    for (const std::string& name : scenes.buildList())
        if (!scenes.hasScene(name))
            return "autoplay needs the scene \"" + name + "\" of the build list, and " + scenes.scenePath(name) +
                   " is missing";
    return {};
}

void AutoplaySession::beforeFrame() {
    if (capture_)
        capture_->beforeFrame();
    else
        player_.beforeFrame();
}

bool AutoplaySession::outOfTime() const { return engine_.time().realTime - startedAt_ >= limit_; }

bool AutoplaySession::finished() const { return (capture_ ? capture_->finished() : player_.finished()) || outOfTime(); }

int AutoplaySession::finish() {
    // Printed even when time ran out, so a menu run that ends with code 3 still reports its wins
    // and coins.
    if (menuRun_) {
        nlohmann::ordered_json end;
        end["event"] = "run_end";
        end["won"] = player_.won();
        end["coins"] = player_.coins();
        std::printf("%s\n", end.dump().c_str());
        std::fflush(stdout);
    }
    // Completion is tested before the clock, so a crop that finishes on the very frame the limit
    // is reached still counts as ended. A refused one gives 1.
    if (capture_ && capture_->finished()) return capture_->refused() ? 1 : 0;
    if (capture_ || !player_.finished()) {
        // Out of time, or stopped sooner (a window run's --frames).
        const double played = engine_.time().realTime - startedAt_;
        const std::string what = menuRun_   ? "the run"
                                 : capture_ ? "the crop of the picture"
                                            : "level \"" + engine_.sceneName() + "\"";
        if (outOfTime())
            std::fprintf(stderr, "chromacannon: %s did not end within %.0f simulated seconds\n", what.c_str(), limit_);
        else
            std::fprintf(stderr, "chromacannon: %s was stopped after %.0f simulated seconds, before it ended\n",
                         what.c_str(), played);
        return 3;
    }
    // A single level that was lost still returns 0; only a menu run turns a loss into 1.
    return menuRun_ && player_.lostOne() ? 1 : 0;
}

}  // namespace cc
