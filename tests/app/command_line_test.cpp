// The game binary as a user runs it: exit codes and the one-line messages.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
