/*
 * Stops time from a routine begun in onStart, while onDeactivate sets the scale to 1, not to
 * whatever value it had before the window came up.
 */
#include "photo/ask_window.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

void AskWindowChangeUserTextureControl::onStart() { startRoutine(pauseSoon()); }

Routine AskWindowChangeUserTextureControl::pauseSoon() {
    co_await WaitSeconds{pauseAfter};
    engine().setTimeScale(0.0f);
}

void AskWindowChangeUserTextureControl::onDeactivate() { engine().setTimeScale(1.0f); }

}  // namespace cc

using cc::AskWindowChangeUserTextureControl;
CC_REGISTER_COMPONENT(AskWindowChangeUserTextureControl) {
    t.field("pauseAfter", &AskWindowChangeUserTextureControl::pauseAfter);
}
