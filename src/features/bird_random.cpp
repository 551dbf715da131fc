/*
 * Each run of the routine is one draw: it either switches the bird on and stops, or waits and
 * starts the next run through RestartCorut, so the first draw falls at start, before any wait.
 */
#include "features/bird_random.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

void BirdRandom::onStart() {
    tr = Handle<GameObject>(&gameObject());
    Wait_1_sec = WaitTimer;
    RestartCorut();
}

void BirdRandom::RestartCorut() { startRoutine(RandomCorutine()); }
void BirdRandom::StopCorut() { stopAllRoutines(); }

Routine BirdRandom::RandomCorutine() {
    RandomEnableStartBird = engine().random().range(0, kDraws);
    if (RandomEnableStartBird == kWinningDraw) {
        if (GameObject* bird = gameObject().child(0))
            bird->setActive(true);
        else
            spdlog::warn("Birds: \"{}\" has no hidden bird at child 0", gameObject().name());
        // Ends every routine of this behaviour, so a second chain started through the RestartCorut
        // op stops as well.
        StopCorut();
        co_return;
    }
    co_await WaitSeconds{Wait_1_sec};
    RestartCorut();
}

}  // namespace cc

using cc::BirdRandom;
CC_REGISTER_COMPONENT(BirdRandom) {
    t.field("WaitTimer", &BirdRandom::WaitTimer);
    t.op("RestartCorut", &BirdRandom::RestartCorut);
    t.op("StopCorut", &BirdRandom::StopCorut);
}
