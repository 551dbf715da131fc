// The balance report: its chart's bars follow the values they are given, a
// chart with values that do not fit its levels is refused, and the report
// tool plays the levels asked for into a table with the chart beside it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "support/game_binary.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

int exitCode(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pixels of each colour in a picture, by 0xRRGGBB.
std::map<uint32_t, int> colourCounts(const fs::path& png) {
    std::map<uint32_t, int> counts;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return counts;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            ++counts[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
        }
    SDL_FreeSurface(s);
    return counts;
}

std::string chartCommand(const fs::path& spec, const fs::path& png) {
    return std::string(CC_BALANCE_CHART) + " " + spec.string() + " " + png.string() + " 2>" + (png.string() + ".err");
}

TEST(BalanceChart, EachBarIsAsTallAsItsValueOnTheScale) {
    const fs::path dir = freshFolder("chart");
    const fs::path spec = dir / "chart.json", png = dir / "chart.png";
    // Two series over three levels; a level a series did not play (null) has no bar.
    std::ofstream(spec) << R"({"title": "t", "max": 5, "levels": ["1", "2", "3"], "series": [
        {"name": "a", "colour": [10, 200, 30], "values": [5, 2.5, null]},
        {"name": "b", "colour": [200, 20, 150], "values": [1, 0, 5]}]})";
    ASSERT_EQ(exitCode(chartCommand(spec, png)), 0);
    const auto counts = colourCounts(png);
    // A full bar is 320 pixels tall and 10 wide; each legend swatch is 12 by 12.
    const int bar = 10, full = 320, swatch = 12 * 12;
    EXPECT_EQ(counts.count(0x0AC81E) ? counts.at(0x0AC81E) : 0, (full + full / 2) * bar + swatch);
    EXPECT_EQ(counts.count(0xC81496) ? counts.at(0xC81496) : 0, (full / 5 + 0 + full) * bar + swatch);
    fs::remove_all(dir);
}

TEST(BalanceChart, RefusesValuesThatDoNotFitItsLevels) {
    const fs::path dir = freshFolder("chart-bad");
    const fs::path spec = dir / "chart.json", png = dir / "chart.png";
    std::ofstream(spec) << R"({"levels": ["1", "2"], "series": [{"name": "a", "colour": [1, 2, 3], "values": [5]}]})";
    EXPECT_EQ(exitCode(chartCommand(spec, png)), 2);
    EXPECT_FALSE(fs::exists(png));
    std::ifstream err(png.string() + ".err");
    const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("series \"a\" has 1 values for 2 levels"), std::string::npos) << message;
    fs::remove_all(dir);
}

TEST(LevelReport, PlaysTheLevelsAskedForIntoATableAndAChart) {
    const fs::path dir = freshFolder("report");
    const std::string tool = std::string("python3 ") + CC_SOURCE_DIR + "/tools/level_report.py --build " +
                             fs::path(CC_GAME_BINARY).parent_path().string() + " --jobs 2 --seeds 1 --out " +
                             (dir / "balance.md").string() + " --chart " + (dir / "balance.png").string();
    ASSERT_EQ(exitCode(tool + " --levels 1,2 >/dev/null"), 0);
    std::ifstream in(dir / "balance.md");
    const std::string md((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Level 1 has 3 boxes; both skills win it, so each has its stars, seconds per box and balls left.
    EXPECT_NE(md.find("\n| 1 | 3 | 1/1 | "), std::string::npos) << md;
    EXPECT_NE(md.find("\n| 2 | 6 | 1/1 | "), std::string::npos) << md;
    EXPECT_EQ(md.find("\n| 3 |"), std::string::npos) << md;
    EXPECT_NE(md.find("![Mean stars per level](balance.png)"), std::string::npos);
    EXPECT_NE(md.find("| perfect wins every level on every seed | yes |"), std::string::npos) << md;
    EXPECT_FALSE(colourCounts(dir / "balance.png").empty());
    // A level that is not in the build list is named, and nothing is played.
    EXPECT_NE(exitCode(tool + " --levels 1,99 >/dev/null 2>&1"), 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace cc::test
