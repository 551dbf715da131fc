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

void collect(GameObject& o, std::vector<Candidate>& out) {
    if (!o.activeInHierarchy() || o.isDestroyPending()) return;
    if (o.getComponent<protectionBox>() || (o.getComponent<RopeProtectionBox>() && hanging(o))) out.emplace_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}
}  // namespace

void toughBoxes(const CandidateView& view, std::vector<Candidate>& out) {
    // The one-colour ball is for the biggest colour alone.
    if (view.shot.mode < 0 || view.shot.mode == Shot::kOneColour) return;
    for (auto& r : view.engine.roots()) collect(*r, out);
}

}  // namespace cc
