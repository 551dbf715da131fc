#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/anim/animator_runtime.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace cc {

class GameObject;

// Names an animator controller in scene data; reading it loads and checks the controller,
// so a broken controller stops the scene load with the file and JSON path.
struct AnimatorControllerRef {
    std::string name;
    std::shared_ptr<const AnimatorController> controller;
};

// Plays an animator controller on its object: triggers, bools, floats, speed and the
// current state's name. Curves drive objects by path below this one; animation events call
// registry operations. Re-activating the object starts again from the default state.
class Animator : public Component {
public:
    AnimatorControllerRef controller;
    float speed = 1.0f;
    bool unscaledTime = false;  // keeps playing while the time scale is 0 (pause menus)
    bool enabled = true;

    // Unknown parameters are ignored (logged at debug level): triggers may be fired at
    // animators that do not have them.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    void setInteger(const std::string& name, int value);
    void play(const std::string& stateName);
    std::string currentStateName(int layer = 0) const;
    bool isCurrentState(const std::string& stateName, int layer = 0) const { return currentStateName(layer) == stateName; }
    float normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    bool hasController() const { return runtime_ != nullptr; }

    // The local position and rotation (Euler degrees) that this animator's curves give `driven`
    // (its object or one below it) `seconds` of game time from now, if its state plays on; what
    // the curves leave alone keeps its value, and a stopped animator holds its pose. False when
    // the curves drive neither, or there is no controller.
    bool localPoseAhead(const GameObject& driven, float seconds, glm::vec3& position, glm::vec3& eulerDegrees) const;

    // Uses a controller from code.
    void setController(std::shared_ptr<const AnimatorController> c);

    // Advances by `seconds` of this animator's time and applies the result (the animation
    // system calls it once a frame).
    void advance(float seconds);

    void onAttach() override;
    void onActiveChanged(bool active) override;
    void onDetach() override;

private:
    GameObject* target(const std::string& path);
    void apply(const AnimatedValue& v);
    void fire(const AnimationEvent& e);

    std::unique_ptr<AnimatorRuntime> runtime_;
    AnimatorOutput out_;
    std::map<std::string, Handle<GameObject>> targets_;
    bool wasActive_ = false;
};

}  // namespace cc
