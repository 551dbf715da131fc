#pragma once
// A file written beside its target and renamed over it once whole and synced, so a failed or
// cut-short write never leaves half a file, and nothing already on disk (a device, a pipe, a
// link planted at the target's or the side file's name) is ever written into or followed.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace cc {

// Why nothing can be written to `path`, or "" when it can: `path` must be a regular file or
// nothing yet, in a folder that exists. Lets a run refuse the path before it does any work.
std::string fileTargetProblem(const std::string& path);

class SideFile {
public:
    // Creates "<path>.part" (or the first free "<path>.partN") with O_EXCL|O_NOFOLLOW; null with
    // `why` set when the target is refused or no side file can be made.
    static std::unique_ptr<SideFile> create(const std::string& path, std::string& why);
    // Removes the side file unless commit() moved it over the target.
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    // Buffered; a failure is kept and reported by commit().
    void write(std::string_view bytes);
    // Writes what is buffered, syncs, and renames over the target; false with `why` set when any
    // write, the sync or the rename failed (the target is then as it was).
    bool commit(std::string& why);

    const std::string& path() const { return path_; }

private:
    SideFile(std::string path, std::string temp, int fd) : path_(std::move(path)), temp_(std::move(temp)), fd_(fd) {}
    void drain();

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    std::string buffer_;
    std::string failure_;
};

}  // namespace cc
