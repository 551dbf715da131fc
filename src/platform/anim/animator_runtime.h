#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/animator_controller.h"

namespace cc {

// One driven value after an update: components in `mask` of `property` at `path`.
struct AnimatedValue {
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    unsigned mask = 0;
    AnimValue value{};
};

struct AnimatorOutput {
    std::vector<AnimatedValue> values;
    std::vector<const AnimationEvent*> events;  // in the order they were passed
};

// The state machine of one animator: parameters, states, transitions and clip sampling,
// on plain data. The animator component feeds it time and applies its output.
class AnimatorRuntime {
public:
    explicit AnimatorRuntime(std::shared_ptr<const AnimatorController> controller);

    // Each returns false, and changes nothing, when the controller has no such parameter
    // of that kind: scene code may fire triggers an animator does not know.
    bool setTrigger(const std::string& name);
    bool resetTrigger(const std::string& name);
    bool setBool(const std::string& name, bool value);
    bool setFloat(const std::string& name, float value);
    bool setInteger(const std::string& name, int value);
    bool getBool(const std::string& name) const;
    float getFloat(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    // Advances by `seconds` of animator time (already multiplied by the animator speed),
    // takes at most one transition per layer, and samples the clips.
    void update(float seconds, AnimatorOutput& out);
    // What the playing states give `seconds` of animator time from now, if no transition is
    // taken on the way (a layer in a transition counts as in the state it goes to). Changes
    // nothing and fires no events.
    void sampleAhead(float seconds, AnimatorOutput& out) const;

    // Jumps to a state now, without a transition.
    bool play(const std::string& stateName, int layer = 0);
    // Back to the default states and parameter values (when the animator is re-enabled).
    void reset();

    std::string currentStateName(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    const AnimatorController& controller() const { return *controller_; }

private:
    struct Param {
        AnimParamType type;
        float value;
    };
    struct Playing {
        int state = 0;
        float time = 0;      // seconds into the state
        bool fresh = true;   // events at time 0 still due
    };
    struct Layer {
        Playing current;
        Playing next;
        bool transitioning = false;
        float elapsed = 0;
        float duration = 0;
    };

    const AnimatorLayerDef& def(int layer) const { return controller_->layers[layer]; }
    float stateLength(int layer, int state) const;
    float normalized(int layer, const Playing& p) const;
    void advance(int layer, Playing& p, float seconds, AnimatorOutput& out);
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    const AnimatorTransition* pickTransition(int layer, float prevNorm, float norm) const;
    void sample(int layer, const Playing& p, float weight, AnimatorOutput& out) const;
    void sampleAt(const AnimationClip& clip, float t, float weight, AnimatorOutput& out) const;
    void applyEndIfReached(int layer, const Playing& p, AnimatorOutput& out) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::unordered_map<std::string, Param> params_;
    std::vector<Layer> layers_;
};

}  // namespace cc
