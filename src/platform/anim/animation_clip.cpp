/*
 * Reads animation clips from JSON and samples their curves. Parsing checks each curve's path,
 * property and keys, then the events, and throws AnimDataError with the JSON path at the first bad
 * entry. The property table ties a name to its component count, which sets a curve's mask, and the
 * mask sets how many numbers each key must give. Sampling relies on the key order that parsing
 * enforces.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_data_error.h"

namespace cc {
namespace {

struct PropertyInfo {
    const char* name;
    AnimProperty property;
    int components;
};

// A property can be parsed only if it has a row here. The component count also limits which
// suffixes it accepts.
constexpr PropertyInfo kProperties[] = {
    {"localPosition", AnimProperty::LocalPosition, 3}, {"localRotation", AnimProperty::LocalRotation, 3},
    {"localScale", AnimProperty::LocalScale, 3},       {"active", AnimProperty::Active, 1},
    {"color", AnimProperty::Color, 4},                 {"alpha", AnimProperty::Alpha, 1},
    {"anchoredPosition", AnimProperty::AnchoredPosition, 2},
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw AnimDataError(where + ": " + what); }

float readNumber(const nlohmann::json& v, const std::string& where) {
    // Lets "active" keys be written as true or false as well as 1 or 0.
    if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
    if (!v.is_number()) fail(where, "expected a number");
    float f = v.get<float>();
    if (!std::isfinite(f)) fail(where, "not a finite number");
    return f;
}

// "localPosition.y" -> (LocalPosition, mask 0b010)
void parseProperty(const std::string& text, AnimationCurve& curve, const std::string& where) {
    std::string base = text, component;
    if (auto dot = text.find('.'); dot != std::string::npos) {
        base = text.substr(0, dot);
        component = text.substr(dot + 1);
    }
    const PropertyInfo* info = nullptr;
    for (const auto& p : kProperties)
        if (base == p.name) info = &p;
    if (!info) fail(where, "unknown property '" + text + "'");
    curve.property = info->property;
    if (component.empty()) {
        // No suffix selects all components: three of them give (1 << 3) - 1 = 0b111.
        curve.mask = (1u << info->components) - 1u;
        return;
    }
    static const std::string letters[] = {"x", "y", "z", "w"};
    static const std::string colours[] = {"r", "g", "b", "a"};
    // Stops at the property's own count, so "anchoredPosition.z" is refused. Colours accept both
    // letter sets: "color.b" and "color.z" both give 0b100.
    for (int i = 0; i < info->components; ++i)
        if (component == letters[i] || (info->property == AnimProperty::Color && component == colours[i])) {
            curve.mask = 1u << i;
            return;
        }
    fail(where, "property '" + base + "' has no component '" + component + "'");
}

// A clip outlives its scene's layout: a child index would point at another
// object once an earlier sibling is destroyed, so clips name their objects.
void checkNamedPath(const std::string& path, const std::string& where) {
    // Looks at the first character of each step: "Body/#2" is refused, "Body#2" passes. Empty
    // steps are skipped, and the last step ends at the path's size, which pushes start past it and
    // ends the loop.
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start && path[start] == '#')
            fail(where, "'" + path + "' steps by child index; animation paths name their objects");
        start = slash + 1;
    }
}

// Counts the set bits, so 0b010 gives 1 and 0b111 gives 3.
int maskCount(unsigned mask) {
    int n = 0;
    for (; mask; mask >>= 1) n += mask & 1u;
    return n;
}

}  // namespace

int componentCount(AnimProperty p) {
    for (const auto& info : kProperties)
        if (info.property == p) return info.components;
    // A property without a table row counts as having one component.
    return 1;
}

const char* propertyName(AnimProperty p) {
    for (const auto& info : kProperties)
        if (info.property == p) return info.name;
    return "?";
}

AnimValue AnimationCurve::sample(float time) const {
    if (keys.empty()) return AnimValue{};
    // The two end checks hold the first and last values outside the keys' range. They also
    // guarantee that the search below finds a key with another before it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time, so among keys sharing a time the last one
    // starts the next segment. Two keys at one time therefore make a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    // The easing belongs to the segment's left key. With linear easing, keys of 0 at time 0 and 10
    // at time 2 sampled at 0.5 give u = 0.25 and a value of 2.5.
    const float u = applyEasing(a.easing, span > 0 ? (time - a.time) / span : 1.0f);
    AnimValue v;
    // Blends each slot on its own, rotations included; there is no quaternion blend here.
    for (int i = 0; i < 4; ++i) v[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
    return v;
}

AnimationClip parseAnimationClip(const nlohmann::json& j, const std::string& name, const std::string& where) {
    if (!j.is_object()) fail(where, "a clip must be an object");
    AnimationClip clip;
    clip.name = name;
    clip.loop = j.value("loop", false);
    float lastKey = 0;
    // A clip may omit its curves. Either way the conditional yields a temporary, which the const
    // reference keeps alive for the whole function.
    const nlohmann::json& curves = j.contains("curves") ? j["curves"] : nlohmann::json::array();
    if (!curves.is_array()) fail(where + "/curves", "expected an array");
    for (size_t ci = 0; ci < curves.size(); ++ci) {
        const std::string at = where + "/curves/" + std::to_string(ci);
        const auto& c = curves[ci];
        if (!c.is_object()) fail(at, "a curve must be an object");
        AnimationCurve curve;
        curve.path = c.value("path", "");
        checkNamedPath(curve.path, at + "/path");
        if (!c.contains("property") || !c["property"].is_string()) fail(at + "/property", "missing property name");
        parseProperty(c["property"].get<std::string>(), curve, at + "/property");
        if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) fail(at + "/keys", "a curve needs keys");
        // Fixed by the property text before the keys are read, so all keys of a curve must give
        // the same number of components.
        const int count = maskCount(curve.mask);
        for (size_t ki = 0; ki < c["keys"].size(); ++ki) {
            const std::string kat = at + "/keys/" + std::to_string(ki);
            const auto& k = c["keys"][ki];
            if (!k.is_object() || !k.contains("time") || !k.contains("value")) fail(kat, "a key needs time and value");
            Keyframe key;
            key.time = readNumber(k["time"], kat + "/time");
            if (key.time < 0) fail(kat + "/time", "negative time");
            // Equal times are allowed; sample() needs only that times never go down.
            if (!curve.keys.empty() && key.time < curve.keys.back().time) fail(kat + "/time", "keys must be in time order");
            std::vector<float> values;
            if (k["value"].is_array()) {
                for (size_t vi = 0; vi < k["value"].size(); ++vi)
                    values.push_back(readNumber(k["value"][vi], kat + "/value/" + std::to_string(vi)));
            } else {
                values.push_back(readNumber(k["value"], kat + "/value"));
            }
            // A bare number counts as a list of one. For "localPosition.y" the value 5 passes and
            // lands in slot 1, while plain "localPosition" needs three numbers, which fill slots 0
            // to 2.
            if (static_cast<int>(values.size()) != count)
                fail(kat + "/value", "expected " + std::to_string(count) + " component(s), got " + std::to_string(values.size()));
            // Spread the given components over their slots.
            for (int i = 0, vi = 0; i < 4; ++i)
                if (curve.mask & (1u << i)) key.value[i] = values[vi++];
            // An on/off state has no useful in-between values, so it defaults to "step".
            std::string ease = k.value("ease", curve.property == AnimProperty::Active ? "step" : "linear");
            auto e = parseEasing(ease);
            if (!e) fail(kat + "/ease", "unknown easing '" + ease + "'");
            key.easing = *e;
            curve.keys.push_back(key);
            lastKey = std::max(lastKey, key.time);
        }
        clip.curves.push_back(std::move(curve));
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) fail(where + "/events", "expected an array");
        for (size_t ei = 0; ei < j["events"].size(); ++ei) {
            const std::string at = where + "/events/" + std::to_string(ei);
            const auto& e = j["events"][ei];
            if (!e.is_object() || !e.contains("call") || !e["call"].is_string()) fail(at, "an event needs a 'call'");
            AnimationEvent ev;
            ev.time = readNumber(e.value("time", nlohmann::json(0.0)), at + "/time");
            ev.operation = e["call"].get<std::string>();
            // The search for a dot comes first, so an empty name is refused before front() and
            // back() are called on it.
            if (ev.operation.find('.') == std::string::npos || ev.operation.front() == '.' || ev.operation.back() == '.')
                fail(at + "/call", "expected \"Class.operation\", got '" + ev.operation + "'");
            if (e.contains("target")) {
                if (!e["target"].is_string()) fail(at + "/target", "expected an object path");
                ev.target = e["target"].get<std::string>();
                checkNamedPath(ev.target, at + "/target");
            }
            // Kept as raw JSON; its type is not checked here.
            if (e.contains("arg")) ev.argument = e["arg"];
            lastKey = std::max(lastKey, ev.time);
            clip.events.push_back(std::move(ev));
        }
        // Unlike keys, events may be listed in any order. The stable sort keeps those with the
        // same time in the order they were written.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // A written length wins, even if it is shorter than the last key. Otherwise the latest key or
    // event decides: a last key at 1.5 and an event at 2 give 2, and an empty clip gives 0.
    clip.length = j.contains("length") ? readNumber(j["length"], where + "/length") : lastKey;
    // Only a written length can fail here, since lastKey starts at 0 and never goes down.
    if (clip.length < 0) fail(where + "/length", "negative length");
    return clip;
}

}  // namespace cc
