/*
 * Delivers contact and trigger events to an object's live behaviours in component order, through
 * one shared loop that tolerates hooks changing the object.
 */
#include "platform/core/hooks.h"

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

namespace {
template <class Fn>
void forEachLive(GameObject& object, Fn&& fn) {
    // A hook may destroy the object, so the loop condition tests this handle before touching the
    // object.
    Handle<GameObject> alive(&object);
    // Index loop: a hook may add components to the object.
    for (size_t i = 0; alive && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        // Activity is checked again for each component, because an earlier hook may have switched
        // the object off.
        if (!c->isBehaviour() || !object.activeInHierarchy()) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (b->engineState().live) fn(*b);
    }
}
}  // namespace

void dispatchContact(GameObject& object, const Contact& contact) {
    forEachLive(object, [&](Behaviour& b) { b.onContact(contact); });
}

void dispatchTriggerEnter(GameObject& object, Collider& other) {
    forEachLive(object, [&](Behaviour& b) { b.onTriggerEnter(other); });
}

void dispatchTriggerExit(GameObject& object, Collider& other) {
    forEachLive(object, [&](Behaviour& b) { b.onTriggerExit(other); });
}

}  // namespace cc
