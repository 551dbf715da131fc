/*
 * Offers the planner the boxes that any colour can hit, skipping those about to be destroyed. They
 * carry no bias, so they compete with plain boxes on distance, turn and obstacles alone.
 */
#include "app/autoplay_tough_boxes.h"

#include "features/protection_box.h"
#include "platform/core/engine.h"
#include "platform/physics/rope.h"

namespace cc {

namespace {
// The rope is looked for on the box's first child only; without one the box counts as fallen.
bool hanging(const GameObject& box) {
    const GameObject* holder = box.child(0);
    const Rope* rope = holder ? holder->getComponent<Rope>() : nullptr;
    return rope && !holder->isDestroyPending() && rope->holding();
}

// Walks up the parents too, as a box goes with a parent that is being destroyed.
bool standing(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->isDestroyPending()) return false;
    return true;
}
}  // namespace

void toughBoxes(const CandidateView& view, std::vector<Candidate>& out) {
    // The one-colour ball is for the biggest colour alone.
    if (view.shot.mode < 0 || view.shot.mode == Shot::kOneColour) return;
    for (protectionBox* b : view.engine.liveBehavioursOf<protectionBox>())
        if (standing(b->gameObject())) out.emplace_back(&b->gameObject());
    for (RopeProtectionBox* b : view.engine.liveBehavioursOf<RopeProtectionBox>())
        if (standing(b->gameObject()) && hanging(b->gameObject())) out.emplace_back(&b->gameObject());
}

}  // namespace cc
