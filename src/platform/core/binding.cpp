/*
 * Runs a named operation on a target object with either a stored or a caller's argument, looking
 * the component and operation up at each call.
 */
#include "platform/core/binding.h"

#include <spdlog/spdlog.h>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace cc {

void Binding::invoke() const { invoke(arg); }

void Binding::invoke(const OpArg& callerArg) const {
    GameObject* o = target.get();
    if (!o) {
        spdlog::warn("Binding: target of {}.{} is gone", component, op);
        return;
    }
    const OpArg& a = dynamicArg ? callerArg : arg;
    // This name means the object itself: op is not consulted, and the argument's b sets the active
    // state.
    if (component == "GameObject") {
        o->setActive(a.b);
        return;
    }
    for (auto& c : o->components()) {
        const TypeDesc* t = c->typeDesc();
        if (!t || t->name != component) continue;
        if (const OpDesc* d = t->findOp(op)) {
            // Returning right after the call means the loop does not go on over a list the
            // operation may have changed.
            d->call(*c, a);
            return;
        }
    }
    spdlog::warn("Binding: \"{}\" has no {} with operation {}", o->name(), component, op);
}

void invokeAll(const BindingList& list) {
    // Copied: an operation may replace the list it was called from.
    BindingList copy = list;
    for (auto& b : copy) b.invoke();
}

void invokeAll(const BindingList& list, const OpArg& callerArg) {
    BindingList copy = list;
    for (auto& b : copy) b.invoke(callerArg);
}

}  // namespace cc
