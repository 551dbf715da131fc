/*
 * Registers the keys field and lists the holds a finger can reach, each with its point, leaving
 * the reach test to reachableWidgets.
 */
#include "platform/ui/key_hold.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/reachable_widgets.h"

namespace cc {

CC_REGISTER_COMPONENT(KeyHold) { t.field("keys", &KeyHold::keys); }

std::vector<KeyHoldTarget> keyHoldTargets(Engine& engine) {
    std::vector<KeyHoldTarget> out;
    for (const auto& [hold, at] : reachableWidgets<KeyHold>(engine)) out.push_back({hold, at});
    return out;
}

}  // namespace cc
