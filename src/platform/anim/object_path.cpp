/*
 * Walks a slash-separated path one step at a time, stopping with null once a step finds no object.
 */
#include "platform/anim/object_path.h"

#include <cstdlib>

#include "platform/core/game_object.h"

namespace cc {

GameObject* findRelativeObject(GameObject& from, const std::string& path) {
    GameObject* o = &from;
    size_t start = 0;
    while (o && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        // Empty steps are skipped, so "a//b" means "a/b".
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            // The size check keeps a lone "#" from reading as index 0; it and "#2a" are looked up
            // as names.
            o = o->parent();
        } else if (step[0] == '#' && step.size() > 1 && step.find_first_not_of("0123456789", 1) == std::string::npos) {
            o = o->child(static_cast<size_t>(std::strtoul(step.c_str() + 1, nullptr, 10)));
        } else {
            o = o->findChild(step);
        }
    }
    return o;
}

}  // namespace cc
