// The game binary as a user runs it: exit codes and the one-line messages.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code;
    std::string out;
};

RunResult run(const std::string& args) {
    std::string cmd = std::string(CC_GAME_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A copy of the fixture assets with one scene broken.
fs::path brokenAssets() {
    fs::path dir = fs::temp_directory_path() / ("cc-broken-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(cc::test::fixtureAssets(), dir, fs::copy_options::recursive);
    std::ofstream(dir / "scenes" / "Menu.json") << R"({"objects": [{"name": "m", "layer": "nowhere"}]})";
    return dir;
}

}  // namespace

TEST(CommandLine, HeadlessRunFromBuildIndexZeroExitsCleanly) {
    fs::path data = fs::temp_directory_path() / ("cc-data-" + std::to_string(getpid()));
    RunResult r = run("--headless --seconds 5 --assets " + cc::test::fixtureAssets() + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << r.out;
    fs::remove_all(data);
}

TEST(CommandLine, UnknownAndBrokenScenesExitNonZeroWithOneClearLine) {
    fs::path assets = brokenAssets();
    fs::path data = assets / "data";
    RunResult unknown = run("--headless --frames 1 --scene Nowhere --assets " + assets.string() + " --data-dir " + data.string());
    EXPECT_NE(unknown.code, 0);
    EXPECT_EQ(unknown.out, "chromacannon: unknown scene \"Nowhere\"\n");

    RunResult broken = run("--headless --frames 1 --scene Menu --assets " + assets.string() + " --data-dir " + data.string());
    EXPECT_NE(broken.code, 0);
    EXPECT_EQ(broken.out, "chromacannon: " + (assets / "scenes" / "Menu.json").string() +
                              ": /objects/0/layer: unknown layer \"nowhere\" (add it to project.json)\n");
    fs::remove_all(assets);
}

TEST(CommandLine, VersionPrintsTheBuildsVersionAndExitsZero) {
    RunResult r = run("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "chromacannon " CC_VERSION "\n");
}

// Packagers' tools and readers take a wrapped line for a second option, and
// an option the man page lacks is one nobody finds.
TEST(CommandLine, HelpGivesEveryOptionOneLineAndTheManPageTheSameOptions) {
    RunResult help = run("--help");
    ASSERT_EQ(help.code, 0) << help.out;
    const std::regex optionLine(R"(^  (?:-[a-z],)?--([a-z][a-z-]*)(?: [A-Z:]+)? +\S.*$)");
    std::set<std::string> helpOptions;
    std::istringstream lines(help.out);
    bool inOptions = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "Options:") {
            inOptions = true;
            continue;
        }
        if (!inOptions || line.empty()) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, optionLine)) << "not one option with its description: '" << line << "'";
        helpOptions.insert(m[1]);
    }
    EXPECT_TRUE(helpOptions.count("help") && helpOptions.count("version")) << help.out;

    std::ifstream man(CC_MAN_PAGE);
    ASSERT_TRUE(man) << CC_MAN_PAGE;
    std::set<std::string> manOptions;
    const std::regex manName(R"(\\-\\-([a-z](?:[a-z]|\\-)*))");
    bool inSection = false, heading = false;
    for (std::string line; std::getline(man, line);) {
        if (line.rfind(".SH", 0) == 0) inSection = line == ".SH OPTIONS";
        if (inSection && heading)
            for (std::sregex_iterator it(line.begin(), line.end(), manName), end; it != end; ++it)
                manOptions.insert(std::regex_replace((*it)[1].str(), std::regex(R"(\\-)"), "-"));
        heading = inSection && line == ".TP";
    }
    EXPECT_EQ(helpOptions, manOptions);
}

TEST(CommandLine, BuildTreeBinaryReadsTheSourceTreesAssetsAndTheBuildsClips) {
    fs::path data = fs::temp_directory_path() / ("cc-data-" + std::to_string(getpid()));
    RunResult r = run("--headless --frames 1 --verbose --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Assets: reading " CC_ASSET_DIR ", sound clips from " CC_GENERATED_DIR "/sounds"), std::string::npos)
        << r.out;
    fs::remove_all(data);
}

TEST(CommandLine, AFolderWithoutGameDataIsNamedWithTheWayOut) {
    fs::path empty = fs::temp_directory_path() / ("cc-empty-" + std::to_string(getpid()));
    fs::create_directories(empty);
    RunResult r = run("--headless --frames 1 --assets " + empty.string() + " --data-dir " + (empty / "data").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "chromacannon: no game data in " + empty.string() +
                         " (no build_list.json); name the data folder with --assets DIR\n");
    fs::remove_all(empty);
}
