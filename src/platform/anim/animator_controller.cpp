/*
 * Turns controller JSON into the parameters, clips, layers, states and transitions that animators
 * play, rejecting bad data with errors that carry the JSON path. The order matters: parameters
 * come before layers because conditions look them up, inline clips before layers because states
 * point at them, and a layer's states before its transitions, which store state indices instead of
 * names. A failed check throws, so no half-built controller is returned.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>

#include "platform/anim/anim_data_error.h"

namespace cc {
namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw AnimDataError(where + ": " + what); }

// A missing key counts as an empty list, returned from a static so the reference outlives the
// call. The contains() test must come first: reading an absent key from a const JSON object is
// undefined.
const nlohmann::json& arrayAt(const nlohmann::json& j, const char* key, const std::string& where) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) fail(where + "/" + key, "expected an array");
    return j[key];
}

// Also rejects an entry that is not an object, because contains() is then false and the key is
// never read.
std::string stringAt(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) fail(where + "/" + key, "expected a string");
    return j[key].get<std::string>();
}

const AnimatorParameter* findParam(const AnimatorController& c, const std::string& name) {
    for (const auto& p : c.parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Accepts "jump" as shorthand for testing a trigger or bool, or an object such as {"param":
// "speed", "greater": 2}. The parameter must already be in the controller.
TransitionCondition parseCondition(const nlohmann::json& j, const AnimatorController& c, const std::string& where) {
    TransitionCondition cond;
    using Mode = TransitionCondition::Mode;
    if (j.is_string()) {
        cond.parameter = j.get<std::string>();
    } else if (j.is_object()) {
        cond.parameter = stringAt(j, "param", where);
    } else {
        fail(where, "a condition is a parameter name or an object");
    }
    const AnimatorParameter* p = findParam(c, cond.parameter);
    if (!p) fail(where, "unknown parameter '" + cond.parameter + "'");
    if (j.is_string()) {
        if (p->type != AnimParamType::Trigger && p->type != AnimParamType::Bool)
            fail(where, "parameter '" + cond.parameter + "' needs a comparison");
        // The shorthand sets no mode, so the struct's default applies.
        return cond;
    }
    auto number = [&](const char* key) {
        if (!j[key].is_number()) fail(where + "/" + key, "expected a number");
        return j[key].get<float>();
    };
    // One comparison is kept per condition, tried in this order: an object with both "greater" and
    // "less" stores only "greater".
    if (j.contains("is")) {
        if (!j["is"].is_boolean()) fail(where + "/is", "expected true or false");
        cond.mode = j["is"].get<bool>() ? Mode::If : Mode::IfNot;
    } else if (j.contains("greater")) {
        cond.mode = Mode::Greater, cond.threshold = number("greater");
    } else if (j.contains("less")) {
        cond.mode = Mode::Less, cond.threshold = number("less");
    } else if (j.contains("equals")) {
        cond.mode = Mode::Equals, cond.threshold = number("equals");
    } else if (j.contains("notEqual")) {
        cond.mode = Mode::NotEqual, cond.threshold = number("notEqual");
    }
    // "is" belongs to bools and triggers, the other comparisons to floats and ints. {"param":
    // "speed", "is": true} on a float gives numeric false and isNumberParam true, so it fails.
    bool numeric = cond.mode != Mode::If && cond.mode != Mode::IfNot;
    bool isNumberParam = p->type == AnimParamType::Float || p->type == AnimParamType::Int;
    if (numeric != isNumberParam) fail(where, "condition does not fit the type of parameter '" + cond.parameter + "'");
    if (p->type == AnimParamType::Trigger && cond.mode == Mode::IfNot) fail(where, "a trigger cannot be tested for false");
    return cond;
}

AnimatorLayerDef parseLayer(const nlohmann::json& j, AnimatorController& c, const std::string& where,
                            const ClipResolver& clips) {
    AnimatorLayerDef layer;
    layer.name = j.value("name", "Base Layer");
    const auto& states = arrayAt(j, "states", where);
    if (states.empty()) fail(where + "/states", "a layer needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = where + "/states/" + std::to_string(i);
        const auto& s = states[i];
        if (!s.is_object()) fail(at, "a state must be an object");
        AnimatorStateDef st;
        st.name = stringAt(s, "name", at);
        // The new state is not in the list yet, so a match is an earlier one. Names must be unique
        // because transitions find their states by name.
        if (layer.findState(st.name) >= 0) fail(at + "/name", "duplicate state '" + st.name + "'");
        st.speed = s.value("speed", 1.0f);
        if (s.contains("clip")) {
            std::string clipName = stringAt(s, "clip", at);
            // An inline clip hides a library clip of the same name. The state keeps a raw pointer:
            // the controller owns inline clips, while the resolver's side must keep the others
            // alive.
            if (auto own = c.ownClips.find(clipName); own != c.ownClips.end()) {
                st.clip = own->second.get();
            } else {
                st.clip = clips ? clips(clipName) : nullptr;
                if (!st.clip) fail(at + "/clip", "unknown clip '" + clipName + "'");
            }
        }
        layer.states.push_back(st);
    }
    if (j.contains("default")) {
        std::string d = stringAt(j, "default", where);
        layer.defaultState = layer.findState(d);
        if (layer.defaultState < 0) fail(where + "/default", "unknown state '" + d + "'");
    }
    const auto& transitions = arrayAt(j, "transitions", where);
    // Any-state transitions are stored ahead of state-specific ones, each group keeping its file
    // order: A to B, * to C, B to A becomes * to C, A to B, B to A.
    std::vector<AnimatorTransition> anyState, fromState;
    for (size_t i = 0; i < transitions.size(); ++i) {
        const std::string at = where + "/transitions/" + std::to_string(i);
        const auto& t = transitions[i];
        if (!t.is_object()) fail(at, "a transition must be an object");
        AnimatorTransition tr;
        // A missing "from" means any state, the same as "*".
        std::string from = t.value("from", "*");
        if (from != "*") {
            tr.from = layer.findState(from);
            if (tr.from < 0) fail(at + "/from", "unknown state '" + from + "'");
        }
        std::string to = stringAt(t, "to", at);
        tr.to = layer.findState(to);
        if (tr.to < 0) fail(at + "/to", "unknown state '" + to + "'");
        const auto& when = arrayAt(t, "when", at);
        for (size_t k = 0; k < when.size(); ++k)
            tr.conditions.push_back(parseCondition(when[k], c, at + "/when/" + std::to_string(k)));
        // A null exit time counts as absent. The separate flag lets 0 be a real exit time.
        if (t.contains("exitTime") && !t["exitTime"].is_null()) {
            if (!t["exitTime"].is_number()) fail(at + "/exitTime", "expected a number");
            tr.hasExitTime = true;
            tr.exitTime = t["exitTime"].get<float>();
        }
        // Clamped so the cross-fade has no negative length: -0.5 is stored as 0.
        tr.duration = std::max(0.0f, t.value("duration", 0.0f));
        tr.canTransitionToSelf = t.value("canTransitionToSelf", true);
        // With neither, nothing would hold the transition back.
        if (tr.conditions.empty() && !tr.hasExitTime)
            fail(at, "a transition needs a condition or an exit time");
        (tr.from < 0 ? anyState : fromState).push_back(tr);
    }
    layer.transitions = anyState;
    layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
    return layer;
}

}  // namespace

// Returns the index of an exact name match, or -1. Transitions store these indices, so states must
// keep their order after parsing.
int AnimatorLayerDef::findState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<AnimatorController> parseAnimatorController(const nlohmann::json& j, const std::string& name,
                                                            const std::string& where, const ClipResolver& clips) {
    if (!j.is_object()) fail(where, "a controller must be an object");
    auto c = std::make_unique<AnimatorController>();
    c->name = name;
    const auto& params = arrayAt(j, "parameters", where);
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string at = where + "/parameters/" + std::to_string(i);
        const auto& p = params[i];
        AnimatorParameter param;
        param.name = stringAt(p, "name", at);
        std::string type = p.value("type", "trigger");
        if (type == "trigger") param.type = AnimParamType::Trigger;
        else if (type == "bool") param.type = AnimParamType::Bool;
        else if (type == "float") param.type = AnimParamType::Float;
        else if (type == "int") param.type = AnimParamType::Int;
        else fail(at + "/type", "unknown parameter type '" + type + "'");
        // Defaults are stored as a float whatever the parameter type, with true as 1 and false as
        // 0.
        if (p.contains("default")) {
            const auto& d = p["default"];
            if (d.is_boolean()) param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
            else if (d.is_number()) param.defaultValue = d.get<float>();
            else fail(at + "/default", "expected a number or true/false");
        }
        if (findParam(*c, param.name)) fail(at + "/name", "duplicate parameter '" + param.name + "'");
        c->parameters.push_back(param);
    }
    if (j.contains("clips")) {
        if (!j["clips"].is_object()) fail(where + "/clips", "expected an object of clips by name");
        for (const auto& [clipName, clipJson] : j["clips"].items())
            c->ownClips[clipName] = std::make_unique<AnimationClip>(
                parseAnimationClip(clipJson, clipName, where + "/clips/" + clipName));
    }
    // With "layers" present, states at the top are not read. Without it the whole object is parsed
    // as one layer, and error paths read "/states/0" rather than "/layers/0/states/0".
    if (j.contains("layers")) {
        const auto& layers = arrayAt(j, "layers", where);
        for (size_t i = 0; i < layers.size(); ++i)
            c->layers.push_back(parseLayer(layers[i], *c, where + "/layers/" + std::to_string(i), clips));
    } else {
        // A one-layer controller may list its states at the top.
        c->layers.push_back(parseLayer(j, *c, where, clips));
    }
    // Catches an empty "layers" array; the single-layer branch always adds one.
    if (c->layers.empty()) fail(where + "/layers", "a controller needs a layer");
    return c;
}

}  // namespace cc
