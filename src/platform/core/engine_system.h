#pragma once
// A subsystem the engine drives each frame (physics world, UI, animation,
// audio, renderer). Systems own their library's types; components on objects
// hold handles into them. Called in the frame order, in system order.
namespace cc {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After the platform events are read, before any physics step (UI routes
    // touches here).
    virtual void afterInput() {}
    // Before the frame's physics steps, with how many there will be (0 in a short frame).
    virtual void beforePhysicsSteps(int steps) {}
    // Once per physics step, after the behaviours' physics-step hooks: step the
    // world by `dt` scaled seconds and dispatch its events.
    virtual void stepPhysics(float dt) {}
    // After the frame hooks (animators sample here).
    virtual void afterFrame() {}
    // Last in the frame.
    virtual void render() {}
    // After a scene's objects are all gone.
    virtual void onSceneUnloaded() {}

    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

}  // namespace cc
