#pragma once
// The JSON line a level's end prints for autoplay runs.
#include <string>

namespace cc {

class Engine;

class LevelWatch {
public:
    explicit LevelWatch(Engine& engine);
    // {"event":"level_end","scene":"1","result":"won","stars":null,"coins":null,
    //  "level_seconds":23.4,"shots":87,"balls_left":33}
    std::string report(const std::string& result) const;

private:
    Engine& engine_;
    double startedAt_;
};

}  // namespace cc
