#pragma once
// The JSON line a level's end prints for autoplay runs.
#include <string>

#include <nlohmann/json.hpp>

namespace cc {

class Engine;

class LevelWatch {
public:
    explicit LevelWatch(Engine& engine);
    // {"event":"level_end","scene":"1","result":"won","stars":null,"coins":null,
    //  "level_seconds":23.4,"shots":87,"balls_left":33}
    std::string report(const std::string& result) const;
    // The same with the stars and coins the win window showed.
    std::string report(const std::string& result, int stars, int coins) const;

private:
    nlohmann::ordered_json line(const std::string& result) const;
    Engine& engine_;
    double startedAt_;
};

}  // namespace cc
