#include "core/game_timer.h"

#include "platform/core/registry.h"

namespace cc {

void GameTimer::onStart() { startRoutine(countDownRoutine()); }

void GameTimer::RestartTimeUpdate() { startRoutine(countDownRoutine()); }

Routine GameTimer::countDownRoutine() {
    co_await WaitSeconds{1.0f};
    seconds -= 1;
    if (seconds < 0) {
        // From 5:00 a tick gives -1 seconds, which becomes 59 with one minute less, so 4:59.
        seconds = 59;
        // Runs on below zero minutes: the present timer reads that as ready.
        minutes -= 1;
    }
    startRoutine(countDownRoutine());
}

}  // namespace cc

using cc::GameTimer;
CC_REGISTER_COMPONENT(GameTimer) { t.op("RestartTimeUpdate", &GameTimer::RestartTimeUpdate); }
