/*
 * Collects output in a side file and puts it in the target's place at commit(). create() vets the
 * target and opens the side file, write() gathers bytes and drains them in blocks, and commit()
 * drains the rest, syncs, closes, vets the target again and renames. The first failure stays in
 * failure_, which makes later writes do nothing until commit() reports it.
 */
#include "platform/core/side_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace cc {

namespace {
// Lines come in small; the disk sees them in blocks.
constexpr std::size_t kBufferBytes = 64 * 1024;
}  // namespace

std::string fileTargetProblem(const std::string& path) {
    if (path.empty()) return "no file name given";
    struct stat st {};
    // lstat looks at a link itself, so a symbolic link is refused even if it leads to a regular
    // file.
    if (lstat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? std::string() : path + " exists and is not a regular file";
    if (errno != ENOENT) return path + ": " + std::strerror(errno);
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "the folder " + folder + " does not exist";
    return {};
}

std::unique_ptr<SideFile> SideFile::create(const std::string& path, std::string& why) {
    why = fileTargetProblem(path);
    if (!why.empty()) return nullptr;
    // Tries ".part", then ".part1" to ".part99". Only a name already taken moves on to the next;
    // other errors end the search.
    for (int n = 0; n < 100; ++n) {
        std::string temp = path + ".part" + (n ? std::to_string(n) : "");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return std::unique_ptr<SideFile>(new SideFile(path, std::move(temp), fd));
        if (errno != EEXIST) {
            why = "cannot create " + temp + ": " + std::strerror(errno);
            return nullptr;
        }
    }
    why = "every side file name beside " + path + " is taken";
    return nullptr;
}

SideFile::~SideFile() {
    // commit() sets fd_ to -1 whether it succeeds or fails, and has then already renamed the side
    // file or tried to remove it.
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.c_str());
}

void SideFile::write(std::string_view bytes) {
    if (!failure_.empty()) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferBytes) drain();
}

void SideFile::drain() {
    for (std::size_t done = 0; failure_.empty() && done < buffer_.size();) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        // An interrupted call wrote nothing and is repeated. A short write only moves `done` on:
        // 40000 of 65536 bytes leaves 25536 for the next pass.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failure_ = "writing " + temp_ + " failed: " + std::strerror(n < 0 ? errno : ENOSPC);
        else done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

bool SideFile::commit(std::string& why) {
    if (fd_ < 0) {
        why = "the file was already committed";
        return false;
    }
    drain();
    // Synced before the rename, so the old target is not replaced until the new contents have been
    // flushed.
    if (failure_.empty() && ::fsync(fd_) != 0) failure_ = "syncing " + temp_ + " failed: " + std::strerror(errno);
    if (::close(fd_) != 0 && failure_.empty()) failure_ = "writing " + temp_ + " failed: " + std::strerror(errno);
    // Reset even when close() failed, so the destructor does not close the same number again.
    fd_ = -1;
    // The target may have changed while the bytes went out.
    if (failure_.empty()) failure_ = fileTargetProblem(path_);
    if (failure_.empty() && std::rename(temp_.c_str(), path_.c_str()) != 0)
        failure_ = "cannot move " + temp_ + " to " + path_ + ": " + std::strerror(errno);
    if (failure_.empty()) return true;
    ::unlink(temp_.c_str());
    why = failure_;
    return false;
}

}  // namespace cc
