/*
 * Drives the game frame by frame and owns its root objects, systems and routines. A behaviour that
 * goes live waits in the start queue, and joins the frame and physics lists once its start hook
 * has run. destroy() and loadScene() only record a request; iterate() carries it out at a fixed
 * point after the hooks, so a hook can ask for either without pulling objects from under the
 * running loop. Stopped routines are likewise only marked, and runRoutines() frees them later.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

#include "platform/core/asset_location.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine_system.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_library.h"

namespace cc {

namespace {
Engine* g_current = nullptr;
// Scaled and real clocks are sums of frame durations; allow for rounding so a
// 0.21 s wait made of 21 frames of 0.01 s is due on the 21st.
constexpr double kTimeEpsilon = 1e-7;

// Built on first use, so a system can register from a static initialiser in another source file,
// whatever order those run in.
std::vector<std::pair<int, Engine::SystemFactory>>& defaultSystems() {
    static std::vector<std::pair<int, Engine::SystemFactory>> list;
    return list;
}
}  // namespace

// An empty or reversed range gives `min` without drawing a number, so the random sequence does not
// advance. range(3, 6) has a span of 3, so a draw of 7 gives 3 + 7 % 3 = 4.
int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return min + static_cast<int>(gen_() % span);
}

float Random::range(float min, float max) {
    // Shifting a 64-bit draw by 11 leaves 53 bits, which a double holds exactly. The divisor is
    // 2^53 - 1, so the largest draw gives 1 and `max` itself can come out, unlike in the integer
    // version.
    const double unit = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(min + (max - min) * unit);
}

void Engine::registerDefaultSystem(int order, SystemFactory factory) {
    defaultSystems().emplace_back(order, std::move(factory));
}

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
    // Engines nest: the destructor makes the previous one current again, so they must be destroyed
    // in reverse order of creation. The new engine becomes current before its systems are made, so
    // their factories can already reach it.
    previous_ = g_current;
    g_current = this;
    if (options_.assetDir.empty()) options_.assetDir = builtInAssetDir();
    scenes_ = std::make_unique<SceneLibrary>(*this, options_.assetDir);
    if (options_.createDefaultSystems) {
        // Sorts a copy, leaving the registry as it was. Systems with equal order keep their
        // registration order, and this is the order in which the per-frame calls reach them.
        auto list = defaultSystems();
        std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [order, make] : list) addSystem(make());
    }
}

Engine::~Engine() {
    // Objects go first, while the systems and the current-engine pointer are still there for their
    // deactivation, destruction and detach hooks to use.
    unloadScene();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    systems_.clear();
    g_current = previous_;
}

Engine& Engine::current() { return *g_current; }
Engine* Engine::currentOrNull() { return g_current; }

EngineSystem& Engine::addSystem(std::unique_ptr<EngineSystem> system) {
    system->engine_ = this;
    systems_.push_back(std::move(system));
    return *systems_.back();
}

// ---------------------------------------------------------------- frames

void Engine::iterate(double frameSeconds) {
    input_.beginFrame();
    for (auto& s : systems_) s->afterInput();
    // The frame's scaled time is taken after input and UI events, so a press
    // that sets the time scale to 0 (a pause or a window) stops this frame's
    // physics steps too.
    advanceTime(frameSeconds);
    runPhysicsSteps();
    runFrameHooks();
    for (auto& s : systems_) s->afterFrame();
    runRoutines();
    // Runs before the scene change and rendering, so an object destroyed by a hook or routine in
    // this frame is not drawn, and a scene requested in this frame is drawn in it.
    flushDestruction();
    applyPendingLoad();
    for (auto& s : systems_) s->render();
}

// Only the scaled clock follows timeScale: a 0.02 s frame at scale 0.5 adds 0.01 to `time` and
// 0.02 to `realTime`.
void Engine::advanceTime(double frameSeconds) {
    time_.unscaledDelta = static_cast<float>(frameSeconds);
    time_.delta = static_cast<float>(frameSeconds * time_.timeScale);
    time_.realTime += frameSeconds;
    time_.time += frameSeconds * time_.timeScale;
    ++time_.frameCount;
}

void Engine::runFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames && !quitRequested_; ++i) iterate(frameSeconds);
}

void Engine::runSeconds(double seconds, double frameSeconds) {
    // The margin keeps a rounded sum from costing an extra frame: 0.21 s in frames of 0.01 s ends
    // after 21 frames, even if the sum falls a hair short.
    const double end = time_.realTime + seconds - kTimeEpsilon;
    while (time_.realTime < end && !quitRequested_) iterate(frameSeconds);
}

void Engine::runPhysicsSteps() {
    // Time too short for a whole step is carried over. With a step of 0.02, a 0.05 s frame runs
    // two steps and leaves 0.01 for the next frame.
    physicsOwed_ += time_.delta;
    if (time_.fixedStep > 0) {
        // Systems hear the expected number of steps before the first one, even when it is 0. It is
        // capped as the loop below is.
        const int coming = static_cast<int>(std::floor((physicsOwed_ + kTimeEpsilon) / time_.fixedStep));
        for (auto& s : systems_) s->beforePhysicsSteps(std::min(coming, time_.maxStepsPerFrame));
    }
    int steps = 0;
    const float frameDelta = time_.delta;
    while (time_.fixedStep > 0 && physicsOwed_ + kTimeEpsilon >= time_.fixedStep) {
        // Tested only when another step is due, so a frame owing exactly the maximum drops
        // nothing. With a limit of 5 and a step of 0.02, a 0.2 s frame runs 0.1 s of physics and
        // loses the other 0.1 s.
        if (steps == time_.maxStepsPerFrame) {
            physicsOwed_ = 0;  // drop what a slow frame could not catch up on
            break;
        }
        const float step = time_.fixedStep;
        time_.inPhysicsStep = true;
        // Hooks read the step length from time().delta, so it is swapped in for each step and the
        // frame's own value is put back after the loop.
        time_.delta = step;
        // Repeated for each step, so a behaviour that went live during an earlier step of this
        // frame gets its start hook before its first physics hook.
        flushStarts();
        physics_.forEach([this](Behaviour& b) {
            b.onPhysicsStep();
            // The base hook sets this bit, so a behaviour that does not override it leaves the
            // list after one call and is not added again. An override must therefore not call the
            // base version, or it would be dropped too.
            if (b.engineState().unusedHooks & Behaviour::kPhysicsHook) physics_.remove(b.engineState().physicsSlot);
        });
        for (auto& s : systems_) s->stepPhysics(step);
        time_.physicsTime += step;
        ++time_.physicsStepCount;
        physicsOwed_ -= step;
        ++steps;
        time_.inPhysicsStep = false;
    }
    time_.delta = frameDelta;
}

void Engine::runFrameHooks() {
    // A behaviour started here also gets its first frame hook in this frame. One that goes live
    // during the hooks below waits for the next flush.
    flushStarts();
    frame_.forEach([this](Behaviour& b) {
        b.onFrame();
        if (b.engineState().unusedHooks & Behaviour::kFrameHook) frame_.remove(b.engineState().frameSlot);
    });
}

void Engine::dispatchAppPause(bool paused) {
    // `all_` also holds live behaviours whose start hook is still to come, so onAppPause can
    // arrive before onStart.
    all_.forEach([paused](Behaviour& b) { b.onAppPause(paused); });
}

// ---------------------------------------------------------------- behaviours

void Engine::behaviourBecameLive(Behaviour& b) {
    // A new behaviour comes through here twice: first when it goes live, which queues its start
    // hook, then from flushStarts() with `started` set, which puts it on the frame and physics
    // lists.
    auto& st = b.engineState();
    all_.add(&b, st.allSlot);
    if (st.started) {
        if (!(st.unusedHooks & Behaviour::kFrameHook)) frame_.add(&b, st.frameSlot);
        if (!(st.unusedHooks & Behaviour::kPhysicsHook)) physics_.add(&b, st.physicsSlot);
    } else if (!st.startQueued) {
        // Keeps a behaviour that is switched off and on again before the flush from being queued
        // twice.
        st.startQueued = true;
        startQueue_.emplace_back(&b);
    }
}

void Engine::behaviourStoppedLive(Behaviour& b) {
    // `started` and `unusedHooks` are kept, so a behaviour shown again rejoins its lists directly,
    // with no second start hook.
    auto& st = b.engineState();
    all_.remove(st.allSlot);
    frame_.remove(st.frameSlot);
    physics_.remove(st.physicsSlot);
}

void Engine::behaviourDestroyed(Behaviour& b) { behaviourStoppedLive(b); }

void Engine::flushStarts() {
    while (!startQueue_.empty()) {
        std::vector<Handle<Behaviour>> batch;
        // Start hooks may make more behaviours live, which appends to startQueue_. Swapping the
        // queue out keeps this loop's vector stable, and the outer loop then starts the newcomers
        // in the same flush.
        batch.swap(startQueue_);
        for (auto& h : batch) {
            Behaviour* b = h.get();
            if (!b) continue;
            auto& st = b->engineState();
            // Cleared before the test below, so a behaviour that was switched off while waiting
            // can be queued again when it next goes live.
            st.startQueued = false;
            if (!st.live || st.started) continue;
            // Set before the hook: if onStart() switches the behaviour off and on, it must join
            // the lists rather than queue for a second start.
            st.started = true;
            b->onStart();
            // The start hook may have destroyed or disabled its own behaviour, so both are checked
            // again.
            if (h && b->engineState().live) behaviourBecameLive(*b);
        }
    }
}

// ---------------------------------------------------------------- routines

namespace detail {
void suspendRoutine(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double seconds) {
    Engine& e = Engine::current();
    RoutineState& s = h.promise().state;
    s.wait = kind;
    // runRoutines() compares this with the current frame, so even a wait of 0 seconds lasts until
    // a later frame.
    s.suspendedFrame = e.time().frameCount;
    // The deadline is on the clock the wait names: 0.5 s of scaled time begun at time 2.0 is due
    // at 2.5, however long a pause lasts in between.
    s.until = (kind == WaitKind::Real ? e.time().realTime : e.time().time) + seconds;
}
}  // namespace detail

RoutineId Engine::startRoutine(Behaviour& owner, Routine routine) {
    if (!owner.gameObject().activeInHierarchy()) {
        spdlog::warn("Routine: \"{}\" is inactive, the routine does not start", owner.gameObject().name());
        return {};
    }
    return addRoutine(owner, std::move(routine), false);
}

RoutineId Engine::startDelayedCall(Behaviour& owner, Routine routine) {
    // Unlike startRoutine(), this accepts an inactive owner; only one already being destroyed is
    // refused, with an empty id.
    if (owner.gameObject().isDestroyPending()) return {};
    return addRoutine(owner, std::move(routine), true);
}

RoutineId Engine::addRoutine(Behaviour& owner, Routine routine, bool delayedCall) {
    const uint64_t id = nextRoutineId_++;
    routines_.push_back(RoutineEntry{routine.release(), &owner, id});
    routines_.back().delayedCall = delayedCall;
    ++owner.engineState().routineCount;
    // Runs the routine up to its first wait before the caller gets the id. The entry is stored
    // first, so the routine can already be stopped through its owner during that stretch.
    resumeRoutine(routines_.size() - 1);
    return RoutineId{id};
}

void Engine::resumeRoutine(size_t index) {
    // The handle is copied out, and the entry looked up again after resume(), because a routine
    // that starts another can make routines_ reallocate.
    Routine::Handle h = routines_[index].handle;
    routines_[index].running = true;
    h.resume();
    // Entries are only ever appended while routines run, so the index holds.
    RoutineEntry& e = routines_[index];
    e.running = false;
    // A routine stopped during its own run was already taken off the owner's count, so it must not
    // be counted off again.
    if (h.done() && !e.cancelled) {
        e.cancelled = true;
        --e.owner->engineState().routineCount;
    }
}

void Engine::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e.id == id.value && !e.cancelled) {
            // Only marks the entry, as a routine may be stopping itself and its frame must outlive
            // the call. An unknown or finished id changes nothing.
            e.cancelled = true;
            --e.owner->engineState().routineCount;
        }
}

void Engine::stopRoutinesOf(Behaviour& owner, bool alsoDelayedCalls) {
    // The count covers routines and delayed calls not yet cancelled, so most of the time it saves
    // a walk through the list.
    if (owner.engineState().routineCount == 0) return;
    for (auto& e : routines_)
        if (e.owner == &owner && !e.cancelled && (alsoDelayedCalls || !e.delayedCall)) {
            e.cancelled = true;
            --owner.engineState().routineCount;
        }
}

size_t Engine::routineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.cancelled; }));
}

void Engine::runRoutines() {
    // Fixed before the loop: routines started during this pass have already run their first
    // stretch and are not looked at until the next frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.cancelled) continue;
        const RoutineState& s = e.handle.promise().state;
        if (s.suspendedFrame >= time_.frameCount) continue;
        bool due = false;
        switch (s.wait) {
            case WaitKind::Scaled: due = time_.time + kTimeEpsilon >= s.until; break;
            case WaitKind::Real: due = time_.realTime + kTimeEpsilon >= s.until; break;
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::None: due = true; break;
        }
        // `e` and `s` may dangle after this call, since the routine can grow routines_.
        if (due) resumeRoutine(i);
    }
    // Finished and stopped routines go; their frames are freed here, never
    // while they run.
    size_t w = 0;
    // Closes the gaps in place and keeps the order, so routines go on resuming in the order they
    // were started.
    for (size_t r = 0; r < routines_.size(); ++r) {
        if (routines_[r].cancelled && !routines_[r].running) {
            routines_[r].handle.destroy();
            continue;
        }
        if (w != r) routines_[w] = routines_[r];
        ++w;
    }
    routines_.resize(w);
}

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(const std::string& name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, name);
    GameObject& ref = *o;
    if (parent)
        parent->addChild(std::move(o));
    else
        roots_.push_back(std::move(o));
    // Comes after the object has joined its parent or the roots, so creation hooks already see it
    // in its place.
    ref.bringToLife();
    return ref;
}

void Engine::adoptRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Hands ownership to the caller, or gives null if the object is not a root. A caller that drops
// the result frees the object, as destroyNow() does.
std::unique_ptr<GameObject> Engine::releaseRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

namespace {
GameObject* findByName(GameObject& o, const std::string& name) {
    // An inactive object hides its whole subtree from the search.
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* f = findByName(*o.child(i), name)) return f;
    return nullptr;
}
void collectTagged(GameObject& o, const std::string& tag, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collectTagged(*o.child(i), tag, out);
}
}  // namespace

GameObject* Engine::find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') == std::string::npos) {
        for (auto& r : roots_)
            if (GameObject* f = findByName(*r, nameOrPath)) return f;
        return nullptr;
    }
    // The leading slash is optional. "/Canvas/#1" becomes "Canvas/#1": the root must be named
    // "Canvas", and "#1" goes to childBySegment().
    std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
    size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != first || !r->activeInHierarchy()) continue;
        GameObject* o = r.get();
        size_t start = slash;
        while (o && start != std::string::npos) {
            size_t next = path.find('/', start + 1);
            std::string seg = path.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1);
            o = o->childBySegment(seg);
            if (o && !o->activeInHierarchy()) o = nullptr;
            start = next;
        }
        // Roots may share a name, so when the path breaks off under one of them the next is tried.
        if (o) return o;
    }
    return nullptr;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) collectTagged(*r, tag, out);
    return out;
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object) return;
    // The due time is on the scaled clock, so a pause holds a delayed destruction back. A negative
    // delay counts as 0, and even that waits for flushDestruction().
    pendingDestroy_.push_back(PendingDestroy{Handle<GameObject>(object), {}, time_.time + std::max(0.0f, delay)});
}

void Engine::destroy(Component* component, float delay) {
    if (!component) return;
    pendingDestroy_.push_back(PendingDestroy{{}, Handle<Component>(component), time_.time + std::max(0.0f, delay)});
}

void Engine::flushDestruction() {
    // Destruction hooks may destroy more; keep going until nothing is due.
    for (;;) {
        std::vector<PendingDestroy> due;
        // Moves entries not yet due to the front in their old order. The due ones leave
        // pendingDestroy_ before any hook runs, so hooks can add to it freely.
        auto it = std::stable_partition(pendingDestroy_.begin(), pendingDestroy_.end(),
                                        [&](const PendingDestroy& p) { return p.at > time_.time + kTimeEpsilon; });
        due.assign(std::make_move_iterator(it), std::make_move_iterator(pendingDestroy_.end()));
        pendingDestroy_.erase(it, pendingDestroy_.end());
        if (due.empty()) break;
        for (auto& p : due) {
            // The handle is empty if the object has gone since, for instance when destroy() was
            // called twice, and the entry is then skipped.
            if (GameObject* o = p.object.get()) destroyNow(o);
            if (Component* c = p.component.get()) destroyComponentNow(c);
        }
    }
}

void Engine::destroyNow(GameObject* object) {
    if (object->isDestroyPending()) return;
    // Deactivation hooks first, as when the object is hidden.
    if (object->activeInHierarchy()) object->refreshActive(false);
    // Runs while the object still hangs in the hierarchy, so the hooks can reach its parent; only
    // afterwards is it taken out.
    object->runDestructionHooks();
    if (GameObject* p = object->parent())
        p->detachChild(object);
    else
        releaseRoot(object);
}

void Engine::destroyComponentNow(Component* component) { component->gameObject().removeComponent(component); }

GameObject* Engine::instantiate(const std::string& templateName, GameObject* parent) {
    return instantiateAt(templateName, nullptr, parent);
}

GameObject* Engine::instantiate(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    const std::pair<glm::vec3, glm::quat> pose{position, rotation};
    return instantiateAt(templateName, &pose, parent);
}

GameObject* Engine::instantiateAt(const std::string& templateName, const std::pair<glm::vec3, glm::quat>* pose,
                                  GameObject* parent) {
    std::unique_ptr<GameObject> o;
    try {
        // A template that cannot be built is logged and gives null, so callers must check the
        // result.
        o = scenes_->buildTemplate(templateName);
    } catch (const SceneError& e) {
        spdlog::error("Scene: {}", e.what());
        return nullptr;
    }
    GameObject* ref = o.get();
    if (parent)
        parent->addChild(std::move(o));
    else
        roots_.push_back(std::move(o));
    // Set before bringToLife(), so creation hooks already see the requested pose. Without one, the
    // template's own pose stays.
    if (pose) ref->transform().setPose(pose->first, pose->second);
    ref->bringToLife();
    return ref;
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(const std::string& name) { pendingLoad_ = name; }

void Engine::loadScene(int buildIndex) {
    const auto& list = scenes_->buildList();
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) {
        // A bad index leaves an earlier request of the same frame in force.
        spdlog::error("Scene: no scene at build index {}", buildIndex);
        return;
    }
    pendingLoad_ = list[static_cast<size_t>(buildIndex)];
}

void Engine::applyPendingLoad() {
    if (!pendingLoad_) return;
    std::string name = *pendingLoad_;
    // Cleared before loading, so a load requested by a creation hook of the new scene is kept for
    // the next frame.
    pendingLoad_.reset();
    try {
        loadSceneNow(name);
    } catch (const SceneError& e) {
        spdlog::error("Scene: {}", e.what());
    }
}

// The new scene is built before attachScene() unloads the old one, so a SceneError here leaves the
// current scene running.
void Engine::loadSceneNow(const std::string& name) { attachScene(scenes_->buildScene(name), name); }

void Engine::loadSceneFromString(const std::string& json, const std::string& sceneName) {
    attachScene(scenes_->buildSceneFromString(json, sceneName), sceneName);
}

void Engine::attachScene(std::vector<std::unique_ptr<GameObject>> objects, const std::string& name) {
    unloadScene();
    // Set after unloading, so the old scene's destruction hooks still find its own name.
    sceneName_ = name;
    std::vector<GameObject*> fresh;
    for (auto& o : objects) {
        fresh.push_back(o.get());
        roots_.push_back(std::move(o));
    }
    // Every engine hook first, then every creation hook; start hooks follow
    // at the next frame.
    for (GameObject* o : fresh) o->attachComponentsRecursive();
    for (size_t i = 0; i < fresh.size(); ++i) {
        Handle<GameObject> alive(fresh[i]);
        if (alive) fresh[i]->refreshActive(true);
    }
}

void Engine::unloadScene() {
    // Looks at the list afresh each round, because destruction hooks may add or remove roots.
    while (!roots_.empty()) {
        GameObject* r = roots_.back().get();
        if (r->isDestroyPending())
            releaseRoot(r);
        else
            destroyNow(r);
    }
    // What is still queued was meant for the scene that has just gone, including delayed
    // destructions not yet due.
    pendingDestroy_.clear();
    startQueue_.clear();
    for (auto& s : systems_) s->onSceneUnloaded();
}

int Engine::sceneBuildIndex() const { return scenes_->buildIndexOf(sceneName_); }

}  // namespace cc
