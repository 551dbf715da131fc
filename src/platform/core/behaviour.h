#pragma once
// Base of all game logic. The engine calls the hooks below; each comment says
// who calls it and when. All hooks run on the main thread.
#include <cstdint>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/contact.h"
#include "platform/core/routine.h"

namespace cc {

class Camera;
class Collider;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}
    ~Behaviour() override = default;

    // Creation: once, when the object is first active in the hierarchy (scene
    // load or instantiation). All creation hooks of a loaded scene run before
    // any start hook. Runs even if the behaviour is disabled.
    virtual void onCreate() {}
    // Start: once, before the first frame or physics step in which the
    // behaviour is active and enabled.
    virtual void onStart() {}
    // Frame: once per frame while active and enabled, after the physics steps.
    virtual void onFrame() { markUnused(kFrameHook); }
    // Physics step: once per fixed step while active and enabled, before the
    // physics world steps. time().delta is the step length here.
    virtual void onPhysicsStep() { markUnused(kPhysicsHook); }
    // Activation / deactivation: when the behaviour becomes (or stops being)
    // active and enabled: the object's active-in-hierarchy changes or
    // setEnabled() is called. Activation follows creation on first show.
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    // Contact: once when one of this object's colliders begins touching
    // another collider, after the physics step. The object may be destroyed
    // or deactivated from here.
    virtual void onContact(const Contact& contact) {}
    // Trigger: when a collider enters or leaves a trigger, on both sides.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    // Destruction: once, when the object is destroyed or its scene unloads,
    // after the deactivation hook. Only for behaviours that were created.
    virtual void onDestroy() {}
    // Application pause: true when the game goes to the background (window
    // minimised or focus lost), false when it comes back. Active objects only.
    virtual void onAppPause(bool paused) {}
    // Pre-render: before a camera draws a renderer of this object.
    virtual void onPreRender(Camera& camera) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Routines and delayed calls, owned by this behaviour.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Calls fn once after `seconds` of scaled (or real) time. Unlike a routine
    // it goes on while the object is inactive; destroying the object cancels it.
    RoutineId callLater(float seconds, std::function<void()> fn);
    RoutineId callLaterRealtime(float seconds, std::function<void()> fn);

    bool isBehaviour() const override { return true; }

    // Engine bookkeeping.
    enum HookBit : uint8_t { kFrameHook = 1, kPhysicsHook = 2 };
    struct EngineState {
        bool created = false;
        bool started = false;
        bool startQueued = false;
        bool live = false;  // active and enabled, activation hook delivered
        uint8_t unusedHooks = 0;
        int32_t frameSlot = -1;
        int32_t physicsSlot = -1;
        int32_t allSlot = -1;
        uint32_t routineCount = 0;
    };
    EngineState& engineState() { return state_; }

private:
    void markUnused(uint8_t bit) { state_.unusedHooks |= bit; }
    bool enabled_ = true;
    EngineState state_;
};

}  // namespace cc
