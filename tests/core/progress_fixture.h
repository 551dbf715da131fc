#pragma once
// Small scenes for the progress, menu and scene-flow tests: a build list of
// ["Boot", "MainMenu", "StandartLevels", "1", "2", "3"].
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace cc::test {

inline std::string progressAssets() { return std::string(CC_TEST_FIXTURES) + "/progress"; }

inline void pressButton(GameObject& o) {
    Button* b = o.getComponent<Button>();
    if (!b) throw std::runtime_error("\"" + o.name() + "\" has no button");
    b->press();
}

inline int activeChildren(const GameObject& o) {
    int n = 0;
    for (size_t i = 0; i < o.childCount(); ++i) n += o.child(i)->activeSelf() ? 1 : 0;
    return n;
}

}  // namespace cc::test
