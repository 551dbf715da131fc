/*
 * Breaks a box once its holder is gone. free() gates both ways to break, the timer in onFrame and
 * the touch in onContact, and both end in breakHere.
 */
#include "features/break_on_landing.h"

#include "features/protection_box.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

void BreakOnLanding::onStart() {
    if (!Holder) Holder = Handle<GameObject>(gameObject().child(0));
    // Remembers that there was a holder, since an empty handle alone cannot tell a lost holder
    // from none; a box that never had one never counts as free.
    held_ = static_cast<bool>(Holder);
}

bool BreakOnLanding::free() const {
    const GameObject* holder = Holder.get();
    return held_ && (!holder || holder->isDestroyPending());
}

void BreakOnLanding::onFrame() {
    if (!free() || gameObject().isDestroyPending()) return;
    if (!released_) {
        released_ = true;
        // The clock starts at the first frame that finds the box free: seen at 10.0 with
        // BreakAfter 3, it breaks from 13.0 on.
        releasedAt_ = time().time;
    }
    if (time().time - releasedAt_ >= BreakAfter) breakHere();
}

void BreakOnLanding::onContact(const Contact& contact) {
    if (!free() || gameObject().isDestroyPending()) return;
    const GameObject* other = contact.object;
    if (other && (other->tag() == kBallTag || other->tag() == kSpecialBallTag)) return;
    breakHere();
}

void BreakOnLanding::breakHere() {
    if (GameObject* ruins = Ruins.get()) ruins->transform().setPosition(transform().position());
    engine().destroy(&gameObject());
}

}  // namespace cc

using cc::BreakOnLanding;
CC_REGISTER_COMPONENT(BreakOnLanding) {
    t.field("Holder", &BreakOnLanding::Holder);
    t.field("Ruins", &BreakOnLanding::Ruins);
    t.field("BreakAfter", &BreakOnLanding::BreakAfter, cc::FieldRange::atLeast(0));
}
