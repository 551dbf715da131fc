#pragma once
// The game's own binary run as a player's command line runs it, and what the
// build list ships.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cc::test {

struct GameRun {
    int code = -1;
    std::vector<nlohmann::json> lines;  // standard output, one JSON value a line
};

// Runs the game binary with `args`, standard error dropped.
GameRun runGameBinary(const std::string& args);

// A fresh, empty folder under the temporary folder, unique to this process and `name`.
std::filesystem::path freshFolder(const std::string& name);

// The levels of the game's build list, in build order: the numbered scenes and the photo levels ("3_Photo").
std::vector<std::string> shippedLevels();

}  // namespace cc::test
