/*
 * Finds the folder that holds the player's pictures and lists the ones in it. The search runs a
 * helper program, takes its output through a pipe, and passes that text to a separate check that
 * accepts or rejects it, so the check can be used without starting a process. A rejected answer
 * leads to the fallback under the home folder, and an empty string means that neither was found.
 * File system errors are taken as error codes, so an unreadable entry is skipped and does not end
 * the listing.
 */
#include "platform/services/picture_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

extern char** environ;

namespace cc {

namespace {

namespace fs = std::filesystem;

// A path printed by a helper is a line; more than this is not a folder name.
constexpr std::size_t kLongestAnswer = 4096;

bool isFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// What `xdg-user-dir PICTURES` prints, read straight from the program: no shell sees the words.
std::string askXdgUserDir() {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child needs only the write end, which by now is also its standard output.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-user-dir";
    char which[] = "PICTURES";
    char* argv[] = {program, which, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read below would never see the end of the
    // output.
    close(out[1]);
    std::string answer;
    if (spawned == 0) {
        char buffer[512];
        ssize_t n = 0;
        // The size is tested after each read of up to 512 bytes, so the answer can pass the limit
        // by one buffer. That excess is what lets folderFromXdgAnswer see that it was too long and
        // refuse it.
        while ((n = read(out[0], buffer, sizeof buffer)) > 0 && answer.size() <= kLongestAnswer)
            answer.append(buffer, static_cast<std::size_t>(n));
    }
    // Closed before the wait: a helper that says more than a path ends on a broken pipe.
    close(out[0]);
    if (spawned == 0) {
        int status = 0;
        // Reaps the child, which would otherwise stay as a zombie. An exit by signal or with a
        // nonzero status discards whatever was printed.
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer.clear();
    }
    return answer;
}

std::string lowerExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // of a non-ASCII name can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}  // namespace

std::optional<std::string> folderFromXdgAnswer(std::string_view output, const std::string& home) {
    if (output.size() > kLongestAnswer) return std::nullopt;
    if (!output.empty() && output.back() == '\n') output.remove_suffix(1);
    // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before
    // it. Only one trailing newline was removed, so a second line is refused here.
    if (output.empty() || output.front() != '/' || output.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos)
        return std::nullopt;
    const std::string folder(output);
    if (!isFolder(folder)) return std::nullopt;
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a trailing slash or a link to the
    // home folder is caught too.
    if (!home.empty() && fs::equivalent(folder, home, ec)) return std::nullopt;
    return folder;
}

std::string picturesFolder() {
    const char* homeVar = std::getenv("HOME");
    const std::string home = homeVar ? homeVar : "";
    if (auto folder = folderFromXdgAnswer(askXdgUserDir(), home)) return *folder;
    const std::string fallback = home.empty() ? std::string() : (fs::path(home) / "Pictures").string();
    if (isFolder(fallback)) return fallback;
    spdlog::info("Gallery: no Pictures folder (xdg-user-dir names none, and {} is not a folder)",
                 fallback.empty() ? "$HOME/Pictures" : fallback);
    return {};
}

std::vector<std::string> listPictureFiles(const std::string& folder) {
    struct Entry {
        fs::file_time_type time;
        std::string path;
    };
    std::vector<Entry> found;
    std::error_code ec;
    // A failed step sets ec and ends the loop; the pictures found until then are still sorted and
    // returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string ext = lowerExtension(it->path());
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
        std::error_code entryError;
        // A link or a device named like a picture is not one of the player's pictures.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        const fs::file_time_type time = it->last_write_time(entryError);
        if (entryError) continue;
        found.push_back({time, it->path().string()});
    }
    if (ec) spdlog::warn("Gallery: cannot list {}: {}", folder, ec.message());
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        // The path breaks ties, so files with equal times keep the same order on each listing.
        return a.time != b.time ? a.time > b.time : a.path < b.path;
    });
    std::vector<std::string> out;
    out.reserve(found.size());
    for (Entry& e : found) out.push_back(std::move(e.path));
    return out;
}

}  // namespace cc
