#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"

namespace cc {

// Loads animator controllers ("NAME.controller.json") and clips ("NAME.clip.json") from the
// animation folders once and shares them between animators.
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
