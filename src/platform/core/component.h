#pragma once
// A component lives on one GameObject. Engine-side components (bodies,
// colliders, renderers, widgets) use the three engine hooks below to join and
// leave their system; game logic derives from Behaviour instead.
#include <string>

#include "platform/core/handle.h"

namespace cc {

class GameObject;
class Transform;
class Engine;
struct TypeDesc;

class Component : public Lifetime {
public:
    Component() = default;
    Component(const Component&) = default;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;
    bool compareTag(const std::string& tag) const;

    // The registered description of this component's class (null for classes
    // added only from code).
    const TypeDesc* typeDesc() const { return type_; }

    // Engine hooks, called by GameObject:
    // onAttach: once, after the component is added and its scene fields are
    //   set, before any behaviour hook of the object runs.
    // onActiveChanged: whenever the object's active-in-hierarchy flag changes
    //   (including the first activation after loading); the component joins or
    //   leaves its system here.
    // onDetach: once, when the component or its object is destroyed.
    virtual void onAttach() {}
    virtual void onActiveChanged(bool activeInHierarchy) {}
    virtual void onDetach() {}

    virtual bool isBehaviour() const { return false; }

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const TypeDesc* type_ = nullptr;
};

}  // namespace cc
