/*
 * Asks for the scene named in BackButtonEvent when a frame finds the back key pressed; an empty or
 * unknown name leaves the player here.
 */
#include "core/back_button.h"

#include "core/scene_requests.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

void SensorStandartBackButton::onFrame() {
    if (!input().backPressed()) return;
    requestSceneByName(engine(), BackButtonEvent, "the back key");
}

}  // namespace cc

using cc::SensorStandartBackButton;
CC_REGISTER_COMPONENT(SensorStandartBackButton) {
    t.field("BackButtonEvent", &SensorStandartBackButton::BackButtonEvent);
}
