#pragma once
// Small scenes for the progress, menu and scene-flow tests: a build list of
// ["Boot", "MainMenu", "StandartLevels", "1", "2", "3"].
#include <string>

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace cc::test {

inline std::string progressAssets() { return std::string(CC_TEST_FIXTURES) + "/progress"; }

// An object by its path of names from a root, shown or hidden.
inline GameObject& objectAt(Engine& engine, const std::string& path) {
    GameObject* o = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string name = path.substr(start, slash - start);
        GameObject* next = nullptr;
        if (!o) {
            for (auto& r : engine.roots())
                if (r->name() == name) next = r.get();
        } else {
            next = o->findChild(name);
        }
        if (!next) throw std::runtime_error("no object at \"" + path + "\"");
        o = next;
        start = slash + 1;
    }
    return *o;
}

inline int activeChildren(const GameObject& o) {
    int n = 0;
    for (size_t i = 0; i < o.childCount(); ++i) n += o.child(i)->activeSelf() ? 1 : 0;
    return n;
}

}  // namespace cc::test
