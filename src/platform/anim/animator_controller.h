#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.h"

namespace cc {

enum class AnimParamType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimParamType type = AnimParamType::Trigger;
    float defaultValue = 0;
};

struct TransitionCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;  // triggers and true bools use If
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // in normalised state time
    float duration = 0.0f;   // cross-fade seconds
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorStateDef {
    std::string name;
    const AnimationClip* clip = nullptr;  // null: an empty state
    float speed = 1.0f;
};

struct AnimatorLayerDef {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones are checked first
    int findState(const std::string& name) const;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;
    // Clips written inside the controller file; the states point into this.
    std::map<std::string, std::unique_ptr<AnimationClip>> ownClips;
};

// Finds a clip by name when the controller does not define it itself.
using ClipResolver = std::function<const AnimationClip*(const std::string& name)>;

// Reads a controller; AnimDataError names `where` (the file) and the JSON path.
std::unique_ptr<AnimatorController> parseAnimatorController(const nlohmann::json& j, const std::string& name,
                                                            const std::string& where, const ClipResolver& clips);

}  // namespace cc
