/*
 * Runs the game as a separate process through a shell and hands its exit code and JSON output to a
 * test. The other helpers work apart from it: one gives a test an empty scratch folder, the other
 * reads the build list and keeps only the names that look like levels. Malformed JSON throws in
 * both readers instead of being skipped.
 */
#include "support/game_binary.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "support/harness.h"

namespace cc::test {

GameRun runGameBinary(const std::string& args) {
    const std::string cmd = std::string(CC_GAME_BINARY) + " " + args + " 2>/dev/null";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    // Anything but a normal exit gives -1, the same code a failed popen leaves in place.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.lines.push_back(nlohmann::json::parse(line));
    return r;
}

std::filesystem::path freshFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("cc-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

namespace {
// A standard level is named by its number, a photo level by its number and "_Photo".
bool isLevelName(std::string name) {
    const std::string photo = "_Photo";
    // "3_Photo" is cut to "3" and passes; a bare "_Photo" is not longer than the suffix, so it
    // stays whole and fails the digit test.
    if (name.size() > photo.size() && name.compare(name.size() - photo.size(), photo.size(), photo) == 0)
        name.resize(name.size() - photo.size());
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

std::vector<std::string> shippedLevels() {
    std::ifstream in(gameAssets() + "/build_list.json");
    std::vector<std::string> levels;
    for (const std::string& name : nlohmann::json::parse(in).get<std::vector<std::string>>())
        if (isLevelName(name)) levels.push_back(name);
    return levels;
}

}  // namespace cc::test
