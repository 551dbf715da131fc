#pragma once

#include "platform/prefs/store_file.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace cc {

// Puts a store's changes on disk without ever making the game's thread wait for the file.
//
// Each change is committed at once on the caller's connection, together with any changes still
// waiting, and that connection never waits for a lock: when no other program holds the file
// the change is on disk before the call returns, so a kill loses nothing already returned
// from. When the write cannot happen (another program holds the lock, a full disk, a file-size
// limit) the changes wait in memory, newest value per key; the next change or flush tries them
// again, and a thread with a connection of its own retries them meanwhile, waiting for the lock
// off the caller's thread and backing off up to a second. Only one of the two holds a batch at
// a time, and changes made while the thread holds one queue behind it, so the file never sees
// them out of order. The checkpoints, which sync the disk, run on that thread too. Owned and
// called by one thread.
class StoreWriter {
public:
    // `file` must be open for writing, or null when the file cannot be opened yet (a full disk,
    // a lock): then the thread keeps trying to open it and writes everything.
    // `busyTimeoutMs` is how long the background thread's tries, and the last one when closing,
    // wait for another program's lock.
    StoreWriter(std::unique_ptr<StoreFile> file, std::string path, int busyTimeoutMs);
    // Stops the thread, then writes what still waits, waiting for a lock up to the busy timeout.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void submit(StoreChanges changes);
    // Retries what waits and copies the log into the main file, in the background.
    void flush();
    // Blocks until nothing waits and no write or checkpoint is under way, or `limit` passed;
    // true when everything is saved.
    bool waitUntilSaved(std::chrono::milliseconds limit);

private:
    void run();
    // The caller's thread, with the mutex held by `lock`: writes pending_ at once unless the
    // thread holds a batch.
    void writeNow(std::unique_lock<std::mutex>& lock);
    // Mutex held: the first failure of an outage is logged, the rest are not.
    void noteFailure(const std::string& error);
    void noteSuccess();
    // Every so many commits the thread copies the log into the main file, so it stays small.
    void countCommit();
    bool settled() const { return pending_.empty() && !inFlight_ && !checkpointWanted_ && !checkpointing_; }

    std::unique_ptr<StoreFile> file_;    // the caller's connection: the caller's thread only
    std::unique_ptr<StoreFile> ownFile_; // the background thread's connection, opened there
    const std::string path_;
    const int busyTimeoutMs_;

    std::mutex mutex_; // guards everything below
    std::condition_variable wake_;    // to the thread: changes, a flush, or stop
    std::condition_variable settled_; // from the thread: a batch went out
    StoreChanges pending_;
    bool inFlight_ = false; // a batch taken out of pending_ is being written, by either thread
    bool checkpointWanted_ = false;
    bool checkpointing_ = false;
    bool failing_ = false; // an outage is under way and was logged
    int commitsSinceCheckpoint_ = 0;
    bool stop_ = false;
    std::uint64_t nudges_ = 0; // counts changes and flushes, so a back-off ends early
    std::thread thread_;       // last: starts once everything above exists
};

} // namespace cc
