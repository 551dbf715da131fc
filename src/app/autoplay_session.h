#pragma once
// An autoplay run as the command line asks for it, the same headless and in a
// window: one level from its own scene (its level_end line), or with --levels
// a run from the boot scene through the menus (a level_end line per level and
// a run_end line). It ends when the level or the run does, or when its
// simulated seconds are up.
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay_capture.h"
#include "app/run_autoplay.h"

namespace cc {

class Engine;

class AutoplaySession {
public:
    // `levels`: a run through the menus; `seconds`: the limit (default 600 a
    // level); `bonuses`: the player fires bonuses too; `skill`: how well it aims;
    // `photo`: the run goes through the photo level menu.
    AutoplaySession(Engine& engine, std::optional<int> levels, std::optional<double> seconds, bool bonuses,
                    PlayerSkill skill = {}, bool photo = false);

    // Why the run cannot even start, or "": a run through the menus needs
    // every scene of the build list.
    std::string problem() const;

    // Feeds the coming frame's input.
    void beforeFrame();
    bool finished() const;
    // Prints what is left to say (the run_end line, or that time ran out) and
    // returns the exit code: 0 when it ended (for a run: no level lost), 1 when
    // a run lost a level, 3 when it did not end in time.
    int finish();

private:
    bool outOfTime() const;

    Engine& engine_;
    const bool menuRun_;
    const double limit_;
    const double startedAt_;
    RunAutoplayer player_;
    // Set when the run starts in the capture scene: it frames and crops a picture instead.
    std::unique_ptr<CaptureAutoplayer> capture_;
};

}  // namespace cc
