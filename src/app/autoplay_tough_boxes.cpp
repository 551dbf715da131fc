#include "app/autoplay_tough_boxes.h"

#include "features/protection_box.h"
#include "platform/core/engine.h"
#include "platform/physics/rope.h"

namespace cc {

namespace {
bool hanging(const GameObject& box) {
    const GameObject* holder = box.child(0);
    const Rope* rope = holder ? holder->getComponent<Rope>() : nullptr;
    return rope && !holder->isDestroyPending() && rope->holding();
}

void collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy() || o.isDestroyPending()) return;
    if (o.getComponent<protectionBox>() || (o.getComponent<RopeProtectionBox>() && hanging(o))) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}
}  // namespace

void addToughBoxes(Engine& engine, std::vector<GameObject*>& targets) {
    for (auto& r : engine.roots()) collect(*r, targets);
}

}  // namespace cc
