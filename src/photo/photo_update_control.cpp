#include "photo/photo_update_control.h"

#include <spdlog/spdlog.h>

#include "platform/core/registry.h"

namespace cc {

void SetActiveUpdateControl_PhotoLevel::onStart() {
    tr = &gameObject();
    UpdateEnableBool = true;
}

void SetActiveUpdateControl_PhotoLevel::ActivateUpdateControlFunc(bool on) {
    spdlog::debug("{} UpdateEnableBool", on);
    GameObject* holder = tr.get().get();
    // Standard levels have no photo holder; the call then has nothing to switch.
    if (!holder) return;
    if (GameObject* driver = holder->child(0)) driver->setActive(on);
}

CC_REGISTER_COMPONENT(SetActiveUpdateControl_PhotoLevel) {
    using S = SetActiveUpdateControl_PhotoLevel;
    t.op("ActivateUpdateControlFunc", &S::callClassWideBool<&S::ActivateUpdateControlFunc>);
}

}  // namespace cc
