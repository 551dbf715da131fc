/*
 * Turns enable changes into activation hooks and hands routines and delayed calls to the engine
 * with this behaviour as their owner.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace cc {

namespace {
// fn is taken by value so that it lives in the coroutine frame across the wait.
Routine delayedCall(float seconds, bool realtime, std::function<void()> fn) {
    if (realtime)
        co_await WaitRealSeconds{seconds};
    else
        co_await WaitSeconds{seconds};
    fn();
}
}  // namespace

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject& o = gameObject();
    // In these states only the flag changes and no hook runs here.
    if (!o.activeInHierarchy() || !state_.created || o.isDestroyPending()) return;
    if (on && !state_.live) {
        // live is set before the hook, so an onActivate() that calls setEnabled(false) still gets
        // its onDeactivate().
        state_.live = true;
        engine().behaviourBecameLive(*this);
        onActivate();
    } else if (!on && state_.live) {
        state_.live = false;
        engine().behaviourStoppedLive(*this);
        onDeactivate();
    }
}

RoutineId Behaviour::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineId id) { engine().stopRoutine(id); }
void Behaviour::stopAllRoutines() { engine().stopRoutinesOf(*this); }

RoutineId Behaviour::callLater(float seconds, std::function<void()> fn) {
    return engine().startDelayedCall(*this, delayedCall(seconds, false, std::move(fn)));
}

RoutineId Behaviour::callLaterRealtime(float seconds, std::function<void()> fn) {
    return engine().startDelayedCall(*this, delayedCall(seconds, true, std::move(fn)));
}

}  // namespace cc
