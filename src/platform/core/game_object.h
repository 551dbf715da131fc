#pragma once
// A scene object: name, tag, layer, active flag, ordered children, a
// transform and components. Objects are owned by their parent (roots by the
// engine) and destroyed through Engine::destroy, at the end of the frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace cc {

class Engine;
class Behaviour;

// The index of a path segment "#n", or -1 when it is not one (or malformed).
long childIndexOfSegment(const std::string& segment);

class GameObject : public Lifetime {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; activation and deactivation hooks follow for
    // the whole subtree whose active-in-hierarchy changes.
    void setActive(bool on);
    bool isDestroyPending() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    // Child by index, or null when out of range.
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int siblingIndex() const;
    GameObject* findChild(const std::string& name) const;
    // One step of an object path: "#n" is child n, anything else a child's name.
    GameObject* childBySegment(const std::string& segment) const;
    // Moves this object under `parent` (null: a root), keeping its world pose
    // unless told otherwise. Appends as the last child.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    GameObject* root();

    // Adds a component from code; its engine hook and, on an active object,
    // its creation and activation hooks run at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attachComponent(std::move(c), nullptr);
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Grows whenever a component comes or goes, so that a system keeping what an object holds can tell.
    uint64_t componentsVersion() const { return componentsVersion_; }

    // Engine internals (scene loader, instantiation, destruction).
    Component& attachComponent(std::unique_ptr<Component> c, const TypeDesc* type);
    void addChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> detachChild(GameObject* child);
    void markDestroyPending() { destroyPending_ = true; }
    void setActiveSelfSilently(bool on) { activeSelf_ = on; }
    // Brings a freshly built subtree to life: engine hooks of every component,
    // then creation and activation hooks where the tree is active.
    void bringToLife();
    void attachComponentsRecursive();
    void refreshActive(bool parentActive);
    void runDestructionHooks();
    void removeComponent(Component* c);

private:
    void activate();
    void deactivate();

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool attached_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t componentsVersion_ = 0;
    Transform transform_;
};

}  // namespace cc
