/*
 * Clears the pause flag of CanvasControl and sets GlobalBallsCount to 500 at each start, whatever
 * the store held before.
 */
#include "core/save_prefs_this_level.h"

#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "presentation/canvas_control.h"

namespace cc {

void SavePrefsThisLevel::onStart() {
    CanvasControl::ApplicationPause = false;
    prefs().setInt("GlobalBallsCount", kGlobalBalls);
}

}  // namespace cc

using cc::SavePrefsThisLevel;
CC_REGISTER_COMPONENT(SavePrefsThisLevel) {}
