#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"

namespace cc {

// Loads animator controllers ("NAME.controller.json") and clips ("NAME.clip.json") from the
// animation folders once and shares them between animators.
//
// A clip: {"length": s (default: last key or event), "loop": bool,
//   "curves": [{"path": "Child/#2", "property": "localPosition" | "localRotation" (Euler
//               degrees) | "localScale" | "active" | "color" | "alpha", optionally with a
//               component (".x", ".y", ".z"; ".r" ... ".a" for colour),
//               "keys": [{"time": s, "value": n or [..], "ease": "linear" | "step" |
//                         "easeIn" | "easeOut" | "easeInOut"}]}],   (ease leads to the next key)
//   "events": [{"time": s, "call": "Class.operation", "arg": value, "target": "path"}]}
// A controller: {"parameters": [{"name", "type": "trigger" | "bool" | "float" | "int",
//   "default"}], "clips": {name: clip} (optional, inline), and either "layers": [layer] or
//   one layer's keys at the top. A layer: {"default": state, "states": [{"name", "clip",
//   "speed"}], "transitions": [{"from": state or "*" (any state), "to", "when": ["trigger",
//   {"param": "b", "is": true}, {"param": "f", "greater" | "less" | "equals" | "notEqual": n}],
//   "exitTime": normalised time, "duration": cross-fade seconds, "canTransitionToSelf"}]}.
class AnimationLibrary {
public:
    explicit AnimationLibrary(std::vector<std::string> directories);

    // Throws AnimDataError naming the file and JSON path when the data is broken or missing.
    std::shared_ptr<const AnimatorController> controller(const std::string& name);
    const AnimationClip* clip(const std::string& name);
    // Adds a controller from text, as if read from a file of that name (tests, tools).
    std::shared_ptr<const AnimatorController> addController(const std::string& name, const std::string& json);

    static std::string defaultDirectory();

private:
    std::string findFile(const std::string& fileName) const;

    std::vector<std::string> dirs_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::map<std::string, std::unique_ptr<AnimationClip>> clips_;
};

}  // namespace cc
