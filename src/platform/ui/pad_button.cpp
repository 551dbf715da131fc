#include "platform/ui/pad_button.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace cc {

CC_REGISTER_COMPONENT(PadButton) { t.field("button", &PadButton::button); }

std::vector<glm::vec2> padButtonTargets(Engine& engine, const std::string& button) {
    std::vector<glm::vec2> out;
    UiSystem* ui = engine.system<UiSystem>();
    if (!ui) return out;
    ui->layoutNow();
    std::vector<PadButton*> pads;
    for (const auto& root : engine.roots()) root->getComponentsInChildren<PadButton>(pads);
    for (PadButton* pad : pads) {
        if (pad->button != button) continue;
        auto* rt = pad->gameObject().getComponent<RectTransform>();
        if (!rt) continue;
        const glm::vec2 p = rt->screenRect().center();
        bool reachable = false;
        for (GameObject* o = ui->raycast(p); o && !reachable; o = o->parent()) reachable = o == &pad->gameObject();
        if (reachable) out.push_back(p);
    }
    return out;
}

}  // namespace cc
