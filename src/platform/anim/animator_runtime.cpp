/*
 * Runs layered state machines over animation clips: seconds go in through update, and sampled
 * property values and passed events come out in an AnimatorOutput. For each layer in index order,
 * update moves the playing state's clock on, looks for a transition or continues the running one,
 * and then samples what plays. Later layers therefore write over earlier ones where both drive the
 * same value. Parameters live in one map shared by the layers: setters fill it, transition
 * conditions read it, and taking a transition clears the triggers it tested. Runtime layers match
 * the controller's layers by index.
 */
#include "platform/anim/animator_runtime.h"

#include <algorithm>
#include <cmath>

namespace cc {

AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    reset();
}

// Drops running transitions and set triggers along with the parameter values. The constructor
// relies on it for the whole initial state.
void AnimatorRuntime::reset() {
    params_.clear();
    for (const auto& p : controller_->parameters) params_[p.name] = Param{p.type, p.defaultValue};
    layers_.assign(controller_->layers.size(), Layer{});
    // Layer{} leaves time at 0 and fresh true, so events at time 0 of the default state fire on
    // the next update.
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].current.state = controller_->layers[i].defaultState;
}

bool AnimatorRuntime::setTrigger(const std::string& name) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.type != AnimParamType::Trigger) return false;
    // The trigger stays set until a taken transition tests it or resetTrigger clears it; setting
    // it twice before that counts once.
    it->second.value = 1;
    return true;
}

bool AnimatorRuntime::resetTrigger(const std::string& name) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.type != AnimParamType::Trigger) return false;
    it->second.value = 0;
    return true;
}

bool AnimatorRuntime::setBool(const std::string& name, bool value) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.type != AnimParamType::Bool) return false;
    it->second.value = value ? 1.0f : 0.0f;
    return true;
}

bool AnimatorRuntime::setFloat(const std::string& name, float value) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.type != AnimParamType::Float) return false;
    it->second.value = value;
    return true;
}

bool AnimatorRuntime::setInteger(const std::string& name, int value) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.type != AnimParamType::Int) return false;
    // Every parameter kind shares one float, so integers beyond 16777216 in size may be rounded:
    // 16777217 is stored as 16777216.
    it->second.value = static_cast<float>(value);
    return true;
}

// The kind is not checked, unlike in the setters: a float parameter of 0.5 reads as true, and an
// unknown name as false.
bool AnimatorRuntime::getBool(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second.value != 0.0f;
}

float AnimatorRuntime::getFloat(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0f : it->second.value;
}

bool AnimatorRuntime::hasParameter(const std::string& name) const { return params_.count(name) > 0; }

float AnimatorRuntime::stateLength(int layer, int state) const {
    const AnimationClip* clip = def(layer).states[state].clip;
    // An empty state lasts one second, so exit times on it still mean something.
    return clip && clip->length > 0 ? clip->length : 1.0f;
}

// The result is not wrapped: 5 seconds into a 2 second clip give 2.5. pickTransition needs the
// whole part to tell one loop from the next.
float AnimatorRuntime::normalized(int layer, const Playing& p) const { return p.time / stateLength(layer, p.state); }

// Moves the clock and collects the events in the interval after the old time up to and including
// the new one, so consecutive updates neither skip nor repeat an event on the border. A fresh
// state includes its start as well.
void AnimatorRuntime::advance(int layer, Playing& p, float seconds, AnimatorOutput& out) {
    const AnimatorStateDef& st = def(layer).states[p.state];
    const float before = p.time;
    const bool fresh = p.fresh;
    // A negative speed counts as 0, so state time never runs backwards.
    p.time += seconds * std::max(0.0f, st.speed);
    // Cleared before the early return because update also reads it, for states without a clip or
    // events too.
    p.fresh = false;
    if (!st.clip || st.clip->events.empty()) return;
    const float length = st.clip->length;
    // Events fire once each time the state's clip time passes them; loops fire them again.
    auto passes = [&](float t) { return (t > before || (fresh && t >= before)) && t <= p.time; };
    if (!st.clip->loop || length <= 0) {
        for (const auto& e : st.clip->events)
            if (passes(e.time)) out.events.push_back(&e);
        return;
    }
    // With length 2, a step from 1.5 to 4.5 covers cycles 0 to 2; an event at 0.5 is tested at
    // 0.5, 2.5 and 4.5 and fires for the last two.
    const int firstCycle = static_cast<int>(std::floor(before / length));
    // The cap bounds the work when a long step meets a very short clip; events in cycles beyond it
    // are dropped.
    const int lastCycle = std::min(firstCycle + 64, static_cast<int>(std::floor(p.time / length)));
    for (int k = firstCycle; k <= lastCycle; ++k)
        for (const auto& e : st.clip->events)
            if (e.time < length || k == firstCycle) {
                if (passes(e.time + k * length)) out.events.push_back(&e);
            }
}

// All conditions must hold, so an empty list passes and an exit time alone can drive a transition.
// A condition on an unknown parameter fails the transition, whatever its mode. Triggers are only
// read here, so a failed attempt does not use them up.
bool AnimatorRuntime::conditionsHold(const AnimatorTransition& t) const {
    using Mode = TransitionCondition::Mode;
    for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it == params_.end()) return false;
        float v = it->second.value;
        bool ok = false;
        switch (c.mode) {
            case Mode::If: ok = v != 0.0f; break;
            case Mode::IfNot: ok = v == 0.0f; break;
            case Mode::Greater: ok = v > c.threshold; break;
            case Mode::Less: ok = v < c.threshold; break;
            case Mode::Equals: ok = v == c.threshold; break;
            case Mode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void AnimatorRuntime::consumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == AnimParamType::Trigger) it->second.value = 0;
    }
}

// Returns the first match in the controller's order, so that order is the priority. The exit time
// window excludes prevNorm and includes norm, so one passing is seen by one update only.
const AnimatorTransition* AnimatorRuntime::pickTransition(int layer, float prevNorm, float norm) const {
    const Layer& l = layers_[layer];
    for (const auto& t : def(layer).transitions) {
        // A negative source index stands for any state.
        if (t.from >= 0 && t.from != l.current.state) continue;
        // Without this check, an any-state transition whose conditions stay true would restart its
        // own target again and again.
        if (t.from < 0 && t.to == l.current.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
            // Exit times below 1 come round every loop; from 1 on they are passed once.
            bool reached;
            if (t.exitTime < 1.0f) {
                // k is the first loop whose exit point lies after prevNorm. For exit time 0.75 and
                // a step from 1.5 to 1.8, k is 1 and the point 1.75 is reached; from 1.75 on, k is
                // 2 and the next point is 2.75.
                float k = std::floor(prevNorm - t.exitTime) + 1.0f;
                reached = prevNorm < k + t.exitTime && k + t.exitTime <= norm;
            } else {
                reached = prevNorm < t.exitTime && t.exitTime <= norm;
            }
            if (!reached) continue;
        }
        if (conditionsHold(t)) return &t;
    }
    return nullptr;
}

void AnimatorRuntime::update(float seconds, AnimatorOutput& out) {
    out.values.clear();
    out.events.clear();
    seconds = std::max(0.0f, seconds);
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        Layer& l = layers_[li];
        // Must be read before advance, which changes both time and fresh. The value just below 0
        // lets an exit time of 0 count as passed in a state's first update.
        const float prevNorm = l.current.fresh ? -1e-6f : normalized(li, l.current);
        advance(li, l.current, seconds, out);
        // Both states keep running and firing events during a transition, and no other transition
        // is looked for until it ends.
        if (l.transitioning) {
            advance(li, l.next, seconds, out);
            l.elapsed += seconds;
            if (l.elapsed >= l.duration) {
                // Written before the new state is sampled below, so the new state wins where both
                // drive the same value.
                applyEndIfReached(li, l.current, out);
                l.current = l.next;
                l.transitioning = false;
            }
        } else if (const AnimatorTransition* t = pickTransition(li, prevNorm, normalized(li, l.current))) {
            // Parameters are shared, so a trigger used here is already cleared when later layers
            // are examined in this update.
            consumeTriggers(*t);
            Playing entered;
            entered.state = t->to;
            if (t->duration > 0) {
                l.next = entered;
                l.transitioning = true;
                // The new state stays at time 0 with its weight at 0 for this update; its clock
                // and its events at time 0 start with the next one.
                l.elapsed = 0;
                l.duration = t->duration;
            } else {
                applyEndIfReached(li, l.current, out);
                l.current = entered;
                // Events at the very start of the new state belong to this update.
                advance(li, l.current, 0.0f, out);
            }
        }
        if (l.transitioning) {
            // Only transitions with a duration above zero set the flag, so this never divides by
            // zero.
            const float w = std::clamp(l.elapsed / l.duration, 0.0f, 1.0f);
            // The old state goes first so the new one can blend over it: with 10 from the old, 20
            // from the new and w at 0.25, the layer's value becomes 12.5 if nothing wrote it
            // before.
            sample(li, l.current, 1.0f - w, out);
            sample(li, l.next, w, out);
        } else {
            sample(li, l.current, 1.0f, out);
        }
    }
}

void AnimatorRuntime::sampleAhead(float seconds, AnimatorOutput& out) const {
    out.values.clear();
    out.events.clear();
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        const Layer& l = layers_[li];
        // Works on a copy, and the target of a transition counts in full, without a blend.
        Playing p = l.transitioning ? l.next : l.current;
        p.time += std::max(0.0f, seconds) * std::max(0.0f, def(li).states[p.state].speed);
        sample(li, p, 1.0f, out);
    }
}

// A long frame can carry a clip from just before its end into the next state; its last
// keyframe must still land, or a slide-out stops short on a slow machine.
void AnimatorRuntime::applyEndIfReached(int layer, const Playing& p, AnimatorOutput& out) const {
    const AnimationClip* clip = def(layer).states[p.state].clip;
    // A looping clip has no final pose to land on. A 0.5 second clip whose clock reached 0.7 is
    // sampled at 0.5.
    if (!clip || clip->loop || p.time < clip->length) return;
    sampleAt(*clip, clip->length, 1.0f, out);
}

void AnimatorRuntime::sample(int layer, const Playing& p, float weight, AnimatorOutput& out) const {
    const AnimationClip* clip = def(layer).states[p.state].clip;
    if (!clip) return;
    float t = p.time;
    if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
    sampleAt(*clip, t, weight, out);
}

void AnimatorRuntime::sampleAt(const AnimationClip& clip, float t, float weight, AnimatorOutput& out) const {
    for (const auto& curve : clip.curves) {
        AnimValue v = curve.sample(t);
        // The mask is part of the match, so curves on the same property with different masks keep
        // separate entries.
        auto same = std::find_if(out.values.begin(), out.values.end(), [&](const AnimatedValue& a) {
            return a.path == curve.path && a.property == curve.property && a.mask == curve.mask;
        });
        // With no earlier value there is nothing to blend from, so the sample goes in whole,
        // whatever the weight.
        if (same == out.values.end()) {
            out.values.push_back(AnimatedValue{curve.path, curve.property, curve.mask, v});
            continue;
        }
        // Blend with what an earlier state of this update wrote; a later layer just overrides.
        if (weight >= 1.0f) {
            same->value = v;
        } else if (curve.property == AnimProperty::Active) {
            // An on/off value has no middle, so it switches once the weight reaches one half.
            if (weight >= 0.5f) same->value = v;
        } else {
            for (int i = 0; i < 4; ++i) same->value[i] += (v[i] - same->value[i]) * weight;
        }
    }
}

// Restarts the state even if it is already playing, and drops a running transition. Parameters
// stay as they are, and nothing is sampled until the next update.
bool AnimatorRuntime::play(const std::string& stateName, int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    int s = def(layer).findState(stateName);
    if (s < 0) return false;
    Layer& l = layers_[layer];
    l.transitioning = false;
    l.current = Playing{s, 0.0f, true};
    return true;
}

// During a transition this names the state being left, and normalizedTime reports on that state
// too.
std::string AnimatorRuntime::currentStateName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return def(layer).states[layers_[layer].current.state].name;
}

float AnimatorRuntime::normalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
    return normalized(layer, layers_[layer].current);
}

bool AnimatorRuntime::isInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].transitioning;
}

}  // namespace cc
