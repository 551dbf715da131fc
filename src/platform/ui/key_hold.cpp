#include "platform/ui/key_hold.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace cc {

CC_REGISTER_COMPONENT(KeyHold) { t.field("keys", &KeyHold::keys); }

std::vector<KeyHoldTarget> keyHoldTargets(Engine& engine) {
    std::vector<KeyHoldTarget> out;
    UiSystem* ui = engine.system<UiSystem>();
    if (!ui) return out;
    ui->layoutNow();
    std::vector<KeyHold*> holds;
    for (const auto& root : engine.roots()) root->getComponentsInChildren<KeyHold>(holds);
    for (KeyHold* hold : holds) {
        auto* rt = hold->gameObject().getComponent<RectTransform>();
        if (!rt) continue;
        const glm::vec2 p = rt->screenRect().center();
        for (GameObject* o = ui->raycast(p); o; o = o->parent())
            if (o == &hold->gameObject()) {
                out.push_back({hold, p});
                break;
            }
    }
    return out;
}

}  // namespace cc
