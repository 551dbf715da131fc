// The levels built on boards, wind and pickups, played by autoplay as the
// README runs it: the whole binary, each from a fresh data folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

nlohmann::json playLevel(const std::string& level) {
    const fs::path data = fs::temp_directory_path() / ("cc-feature-" + level + "-" + std::to_string(getpid()));
    fs::remove_all(data);
    const std::string cmd = std::string(CC_GAME_BINARY) + " --headless --autoplay --seed 1 --scene " + level +
                            " --data-dir " + data.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
    fs::remove_all(data);
    return out.empty() ? nlohmann::json() : nlohmann::json::parse(out.substr(0, out.find('\n')));
}

class FeatureLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(FeatureLevel, IsWonByAutoplay) {
    const nlohmann::json end = playLevel(GetParam());
    ASSERT_TRUE(end.is_object()) << "no level_end line";
    EXPECT_EQ(end["scene"], GetParam());
    EXPECT_EQ(end["result"], "won") << end.dump();
    // The tunnel levels are won by taking their pickups on the way (the mix
    // can be won with or without them).
    const std::string level = GetParam();
    if (level == "25" || level == "26") {
        EXPECT_GT(end["pickups"].get<int>(), 0) << end.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FeatureLevel, ::testing::Values("21", "22", "23", "24", "25", "26", "27", "28", "29", "30"),
                         [](const auto& info) { return std::string("Level") + info.param; });

}  // namespace
