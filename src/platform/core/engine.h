#pragma once
// The engine's runtime: objects, hook dispatch, time, routines, destruction,
// scene flow and systems. One Engine is current at a time (Engine::current());
// iterate() runs one frame in the fixed order:
//   platform events -> physics steps (systems first hear how many are coming;
//   each step: behaviours' physics hooks, then the world step with its contact
//   and trigger hooks) -> frame hooks -> systems'
//   afterFrame -> routines and delayed calls -> deferred destruction and scene
//   loads -> render.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/hook_list.h"
#include "platform/core/input.h"
#include "platform/core/routine.h"
#include "platform/core/time_state.h"

namespace cc {

class Behaviour;
class EngineSystem;
class SceneLibrary;

// Unity-style random numbers from one seeded generator per engine.
class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Float in [min, max].
    float range(float min, float max);
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

struct EngineOptions {
    std::string assetDir;              // empty: the built-in assets folder
    uint64_t seed = 1;
    bool createDefaultSystems = true;  // physics, UI, animation, audio
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // --- time ---
    const TimeState& time() const { return time_; }
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    void setFixedStep(float s) { time_.fixedStep = s; }
    void setMaxStepsPerFrame(int n) { time_.maxStepsPerFrame = n; }

    Input& input() { return input_; }
    Random& random() { return random_; }

    // --- frames ---
    void iterate(double frameSeconds);
    void iterate(FrameClock& clock) { iterate(clock.nextFrameSeconds()); }
    void runFrames(int frames, double frameSeconds = 0.01);
    void runSeconds(double seconds, double frameSeconds = 0.01);
    // Platform pause (window minimised, focus lost): delivered to behaviours.
    void dispatchAppPause(bool paused);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- objects ---
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Active object by name, or by path "a/b/#2" (#n is a child index).
    GameObject* find(const std::string& nameOrPath) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    // Destroys at the end of the frame (or after `delay` scaled seconds).
    void destroy(GameObject* object, float delay = 0.0f);
    void destroy(Component* component, float delay = 0.0f);
    // Copies a template: its creation hooks run at once when it is active.
    GameObject* instantiate(const std::string& templateName, GameObject* parent = nullptr);
    GameObject* instantiate(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);

    // --- scenes ---
    SceneLibrary& scenes() { return *scenes_; }
    // Requests a load by name; it happens at the end of this frame.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    // Loads at once (start of a run, tests). Throws SceneError on bad data and
    // leaves the current scene untouched.
    void loadSceneNow(const std::string& name);
    void loadSceneFromString(const std::string& json, const std::string& sceneName);
    void unloadScene();
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const;

    // --- systems ---
    template <class T>
    T* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
    using SystemFactory = std::function<std::unique_ptr<EngineSystem>()>;
    // Systems every engine gets, created in ascending order.
    static void registerDefaultSystem(int order, SystemFactory factory);

    // --- routines ---
    RoutineId startRoutine(Behaviour& owner, Routine routine);
    // Delayed one-time calls run on the routine machinery but, unlike
    // routines, go on while their object is inactive; only destruction (or
    // stopRoutine) cancels them.
    RoutineId startDelayedCall(Behaviour& owner, Routine routine);
    void stopRoutine(RoutineId id);
    // Stops the owner's routines; with `alsoDelayedCalls`, its delayed calls too.
    void stopRoutinesOf(Behaviour& owner, bool alsoDelayedCalls = false);
    // Routines still running (stopped ones may await their clean-up).
    size_t routineCount() const;

    // --- behaviour bookkeeping (called by GameObject and Behaviour) ---
    void behaviourBecameLive(Behaviour& b);
    void behaviourStoppedLive(Behaviour& b);
    void behaviourDestroyed(Behaviour& b);
    void flushStarts();
    void adoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> releaseRoot(GameObject* object);
    // Every live behaviour; for broadcasts such as the pause hook.
    template <class Fn>
    void forEachLiveBehaviour(Fn&& fn) {
        all_.forEach(fn);
    }
    // The live behaviours of one kind, in the order they came alive: no walk over the scene's objects.
    template <class T>
    std::vector<T*> liveBehavioursOf() {
        std::vector<T*> out;
        all_.forEach([&out](Behaviour& b) {
            if (auto* t = dynamic_cast<T*>(&b)) out.push_back(t);
        });
        return out;
    }

private:
    struct RoutineEntry {
        Routine::Handle handle;
        Behaviour* owner;
        uint64_t id;
        bool running = false;
        bool cancelled = false;
        bool delayedCall = false;
    };
    RoutineId addRoutine(Behaviour& owner, Routine routine, bool delayedCall);
    struct PendingDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
        double at;
    };

    void advanceTime(double frameSeconds);
    void runPhysicsSteps();
    void runFrameHooks();
    void runRoutines();
    void resumeRoutine(size_t index);
    void flushDestruction();
    void destroyNow(GameObject* object);
    void destroyComponentNow(Component* component);
    void applyPendingLoad();
    GameObject* instantiateAt(const std::string& templateName, const std::pair<glm::vec3, glm::quat>* pose,
                              GameObject* parent);
    void attachScene(std::vector<std::unique_ptr<GameObject>> objects, const std::string& name);

    EngineOptions options_;
    TimeState time_;
    double physicsOwed_ = 0;
    Input input_;
    Random random_;
    std::unique_ptr<SceneLibrary> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    HookList frame_, physics_, all_;
    std::vector<Handle<Behaviour>> startQueue_;
    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<PendingDestroy> pendingDestroy_;
    std::optional<std::string> pendingLoad_;
    std::string sceneName_;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

// The current engine's clocks and services, for behaviours.
inline const TimeState& time() { return Engine::current().time(); }
inline Input& input() { return Engine::current().input(); }

}  // namespace cc
