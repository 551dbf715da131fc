#pragma once
// The active widgets carrying a component T that a finger could press at
// their centre (on the screen, nothing else on top there), in scene order, with that centre.
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace cc {

template <class T>
std::vector<std::pair<T*, glm::vec2>> reachableWidgets(Engine& engine) {
    std::vector<std::pair<T*, glm::vec2>> out;
    UiSystem* ui = engine.system<UiSystem>();
    if (!ui) return out;
    ui->layoutNow();
    std::vector<T*> all;
    for (const auto& root : engine.roots()) root->template getComponentsInChildren<T>(all);
    for (T* c : all) {
        auto* rt = c->gameObject().template getComponent<RectTransform>();
        if (!rt) continue;
        const glm::vec2 p = rt->screenRect().center();
        // Off the screen (a list scrolled away) no finger reaches it.
        const glm::vec2 screen = ui->screenSize();
        if (p.x < 0.0f || p.y < 0.0f || p.x >= screen.x || p.y >= screen.y) continue;
        for (GameObject* o = ui->raycast(p); o; o = o->parent())
            if (o == &c->gameObject()) {
                out.emplace_back(c, p);
                break;
            }
    }
    return out;
}

}  // namespace cc
