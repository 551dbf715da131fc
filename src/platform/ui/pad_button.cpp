/*
 * Registers the button field and gathers the points of reachable widgets whose button name matches
 * exactly, case included; several may match, or none.
 */
#include "platform/ui/pad_button.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/reachable_widgets.h"

namespace cc {

CC_REGISTER_COMPONENT(PadButton) { t.field("button", &PadButton::button); }

std::vector<glm::vec2> padButtonTargets(Engine& engine, const std::string& button) {
    std::vector<glm::vec2> out;
    for (const auto& [pad, at] : reachableWidgets<PadButton>(engine))
        if (pad->button == button) out.push_back(at);
    return out;
}

}  // namespace cc
