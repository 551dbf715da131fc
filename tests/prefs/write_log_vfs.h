#pragma once
// A SQLite VFS for tests that passes every call on to the real one and keeps a log of what
// reached the files: each write, truncation and sync, with its thread, its time and, for a
// sync, how long it took. From that log a test can tell which thread waited on the disk, and
// rebuild what a disk would hold after a power cut at any point (see PowerCut).
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace cc::test {

struct FileOp {
    enum Kind { Write, Truncate, Sync, Delete } kind;
    std::string file;
    std::int64_t offset = 0; // a write's offset; a truncation's new size
    std::string bytes{};     // a write's bytes
    std::thread::id thread{};
    std::chrono::steady_clock::time_point at{};
    std::chrono::nanoseconds took{0};
};

// Installed as the default VFS for its lifetime; one at a time.
class WriteLogVfs {
public:
    WriteLogVfs();
    ~WriteLogVfs();
    WriteLogVfs(const WriteLogVfs&) = delete;
    WriteLogVfs& operator=(const WriteLogVfs&) = delete;

    std::vector<FileOp> ops() const;
    std::size_t opCount() const;
    void record(FileOp op);

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<FileOp> ops_;
};

// What a disk holds of each file after a power cut just after op `cut` of the log: every op up
// to the file's last sync before the cut is there; each later one is there whole, cut short at
// a 512-byte boundary (a torn write), or not at all, as the random numbers decide. A file
// deleted is gone at once (the folder's own writes are not modelled).
std::map<std::string, std::string> diskAfterPowerCut(const std::vector<FileOp>& ops, std::size_t cut, std::mt19937& random);

}  // namespace cc::test
