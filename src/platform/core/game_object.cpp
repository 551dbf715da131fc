/*
 * Runs the life cycle of scene objects: building the tree, attaching components, switching them on
 * and off and tearing them down. A detached subtree stays silent until bringToLife() attaches all
 * of it and then activates what should be active. After that, setActive() and setParent() lead
 * through refreshActive() to activate() or deactivate(), which pass the change on to the children.
 * Hooks can change the object while a walk is under way, so the walks go by index and test the
 * active flag again.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::compareTag(const std::string& tag) const { return owner_->compareTag(tag); }

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    transform_.notifyListeners();  // physics takes layers from the objects
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    // Reached when the object is in neither list, for instance before a parent or the engine has
    // taken it.
    return -1;
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

long childIndexOfSegment(const std::string& seg) {
    if (seg.size() < 2 || seg[0] != '#') return -1;
    long i = 0;
    for (size_t k = 1; k < seg.size(); ++k) {
        // The bound is tested before the multiplication, so the result is at most 1000000009 and
        // fits a 32-bit long. "#12" goes through 1 to 12; "#1x" gives -1.
        if (seg[k] < '0' || seg[k] > '9' || i > 100000000) return -1;
        i = i * 10 + (seg[k] - '0');
    }
    return i;
}

GameObject* GameObject::childBySegment(const std::string& seg) const {
    // A segment starting with '#' is never looked up as a name, so a child named that way can only
    // be reached by its index.
    if (!seg.empty() && seg[0] == '#') {
        const long i = childIndexOfSegment(seg);
        return i < 0 ? nullptr : child(static_cast<size_t>(i));
    }
    return findChild(seg);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Component& GameObject::attachComponent(std::unique_ptr<Component> c, const TypeDesc* type) {
    c->owner_ = this;
    c->type_ = type ? type : Registry::instance().find(typeid(*c));
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // On an object not yet attached the component is only stored; bringToLife() runs its hooks
    // later.
    if (!attached_) return ref;
    ref.onAttach();
    if (!activeInHierarchy_) return ref;
    if (!ref.isBehaviour()) {
        ref.onActiveChanged(true);
        return ref;
    }
    auto& b = static_cast<Behaviour&>(ref);
    // onCreate() may destroy this component or switch the object off, so the handle and the flags
    // are tested before activation.
    Handle<Behaviour> alive(&b);
    b.engineState().created = true;
    b.onCreate();
    if (alive && activeInHierarchy_ && b.enabled() && !b.engineState().live) {
        // Set before the hook runs, so that a nested activation does not start the behaviour
        // twice.
        b.engineState().live = true;
        engine_->behaviourBecameLive(b);
        b.onActivate();
    }
    return ref;
}

// Links the child without running any activation hooks; setParent() refreshes the active state
// afterwards.
void GameObject::addChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->transform_.markWorldDirty();
    children_.push_back(std::move(child));
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would become its own ancestor
    // Read before the move, because the world pose depends on the parent that is about to change.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    std::unique_ptr<GameObject> self = parent_ ? parent_->detachChild(this) : engine_->releaseRoot(this);
    if (!self) return;
    if (newParent)
        newParent->addChild(std::move(self));
    else
        engine_->adoptRoot(std::move(self));
    if (keepWorldPose) transform_.setPose(pos, rot);
    transform_.markWorldDirty();
    // Moving an active object under an inactive parent switches it off here, and the reverse
    // switches it on if its own flag allows.
    if (attached_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // The new flag is still stored, and bringToLife() reads it for an object that is not attached
    // yet.
    if (!attached_ || destroyPending_) return;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool should = activeSelf_ && parentActive;
    // An unchanged state ends the walk here, so the subtree below gets no hooks. A child whose own
    // flag is off stays off when its parent comes on.
    if (should == activeInHierarchy_) return;
    if (should)
        activate();
    else
        deactivate();
}

void GameObject::attachComponentsRecursive() {
    attached_ = true;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->onAttach();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->attachComponentsRecursive();
}

void GameObject::bringToLife() {
    // The whole subtree is attached before anything is activated, so a creation hook can already
    // use components further down.
    attachComponentsRecursive();
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::activate() {
    activeInHierarchy_ = true;
    // Engine components first, so a behaviour's creation hook finds its body
    // or widget already in its system.
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->isBehaviour()) components_[i]->onActiveChanged(true);
    // A hook may deactivate the object; the loop then stops, since deactivate() has already dealt
    // with the behaviours that were live.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        if (!components_[i]->isBehaviour()) continue;
        auto& b = static_cast<Behaviour&>(*components_[i]);
        auto& st = b.engineState();
        // Creation happens once in a lifetime, activation each time. The two flags also skip a
        // behaviour that an earlier hook added, as attachComponent() has already started it.
        if (!st.created) {
            st.created = true;
            b.onCreate();
            if (!activeInHierarchy_) return;
        }
        if (b.enabled() && !st.live) {
            st.live = true;
            engine_->behaviourBecameLive(b);
            b.onActivate();
        }
    }
    for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i)
        children_[i]->refreshActive(true);
}

void GameObject::deactivate() {
    // Cleared first, so hooks see the object as inactive and one that reactivates it ends this
    // walk.
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
        if (!components_[i]->isBehaviour()) continue;
        auto& b = static_cast<Behaviour&>(*components_[i]);
        // Delayed calls are left running here; only destruction cancels them along with the
        // routines.
        engine_->stopRoutinesOf(b);
        if (b.engineState().live) {
            b.engineState().live = false;
            engine_->behaviourStoppedLive(b);
            b.onDeactivate();
        }
    }
    if (activeInHierarchy_) return;
    // The reverse of activate(): engine components go last, so deactivation hooks can still use
    // them.
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->isBehaviour()) components_[i]->onActiveChanged(false);
    for (size_t i = 0; i < children_.size() && !activeInHierarchy_; ++i)
        children_[i]->refreshActive(false);
}

void GameObject::runDestructionHooks() {
    // From here on setActive() only stores its flag, so a destruction hook cannot bring the object
    // back through it.
    destroyPending_ = true;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]->isBehaviour()) continue;
        auto& b = static_cast<Behaviour&>(*components_[i]);
        engine_->stopRoutinesOf(b, true);
        // A behaviour whose object was never active was never created, so it gets no onDestroy().
        if (b.engineState().created) b.onDestroy();
        engine_->behaviourDestroyed(b);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->runDestructionHooks();
    // Detaching waits until the destruction hooks of this object and its children have run, so
    // those hooks still find this object's components attached.
    if (attached_)
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->onDetach();
}

// Takes one component through the same steps as a full teardown: stop, deactivate, destroy,
// detach. A pointer that is not in the list is ignored.
void GameObject::removeComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    if (c->isBehaviour()) {
        auto& b = static_cast<Behaviour&>(*c);
        engine_->stopRoutinesOf(b, true);
        if (b.engineState().live) {
            b.engineState().live = false;
            engine_->behaviourStoppedLive(b);
            b.onDeactivate();
        }
        if (b.engineState().created) b.onDestroy();
        engine_->behaviourDestroyed(b);
    } else if (attached_) {
        if (activeInHierarchy_) c->onActiveChanged(false);
    }
    if (attached_) c->onDetach();
    // The hooks above may have changed the list.
    it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != components_.end()) {
        // Frees the component, so `c` must not be used after this.
        components_.erase(it);
        ++componentsVersion_;
    }
}

}  // namespace cc
