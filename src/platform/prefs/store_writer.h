#pragma once

#include "platform/prefs/store_file.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cc {

// Puts a store's changes on disk without ever making the game's thread wait for the file.
//
// Each change is committed at once on the caller's connection, together with any changes still
// waiting, and that connection never waits for a lock or syncs the disk: when no other program
// holds the file the change is on disk before the call returns, so a kill loses nothing already
// returned from. When the write cannot happen (another program holds the lock, a full disk, a
// file-size limit) the changes wait in memory, newest value per key; the next change or flush
// tries them again, and a thread with a connection of its own retries them meanwhile, waiting
// for the lock off the caller's thread and backing off up to a second. A change the file
// refuses (a trigger, a constraint) is retried on its own, holding back no other. Only one of
// the two holds a batch at a time, and changes made while the thread holds one queue behind
// it, so the file never sees them out of order.
//
// The syncs are the thread's: within kDurableWithin of a commit it checkpoints the log into the
// main file (syncing both), so a power cut loses no change older than that. The one sync a
// commit itself makes is the header of a log started afresh; the log is started when the store
// opens, and the thread keeps a read of it open from then on, which stops any commit from
// starting it again (it grows instead, until the store closes). Owned and called by one thread.
class StoreWriter {
public:
    // The longest a commit waits in the page cache before the thread syncs it.
    static constexpr std::chrono::milliseconds kDurableWithin{500};

    // What the file held, read by the thread once it could open a file that was locked at start.
    struct LateLoad {
        std::vector<PrefEntry> entries;
        std::vector<StoreFile::UnreadableRow> unreadable;
    };

    // `file` must be open for writing, or null when the file cannot be opened yet (a full disk,
    // a lock): then the thread keeps trying to open it and writes everything; with
    // `loadWhenOpened` it first reads what the file holds, for takeLateLoad().
    // `busyTimeoutMs` is how long the background thread's tries, and the last one when closing,
    // wait for another program's lock.
    StoreWriter(std::unique_ptr<StoreFile> file, std::string path, int busyTimeoutMs, bool loadWhenOpened = false);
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
    // The file's contents once the thread has read them (see loadWhenOpened); then never again.
    // Until it is called nothing is written; then this run's changes to keys the file holds
    // are dropped, the file's values being the player's.
    std::optional<LateLoad> takeLateLoad();

private:
    // What applying a batch left undone.
    struct Outcome {
        bool wroteAny = false;
        bool busy = false;
        std::string error; // of the first failure
        StoreChanges left;
    };
    // The whole batch in one transaction; when the file refuses it, a group at a time.
    static Outcome applyInGroups(StoreFile& file, StoreChanges batch);

    void run();
    // The thread, mutex not held: reads the file for takeLateLoad(), and puts `batch` back to
    // wait for it; `error` set when it cannot read.
    void loadOnThread(std::unique_lock<std::mutex>& lock, std::string& error, StoreChanges& batch);
    // The caller's thread, with the mutex held by `lock`: writes pending_ at once unless the
    // thread holds a batch.
    void writeNow(std::unique_lock<std::mutex>& lock);
    // Mutex held: the first failure of an outage is logged, the rest are not.
    void noteFailure(const std::string& error);
    void noteSuccess();
    void noteCommit();
    std::uint64_t commitsSoFar();
    // The thread: a fresh read of the log is held before the last one is let go.
    void holdLog(std::uint64_t commits);
    bool syncDue(std::chrono::steady_clock::time_point now) const {
        return unsyncedSince_ && now >= *unsyncedSince_ + kDurableWithin;
    }
    bool settled() const {
        return pending_.empty() && !inFlight_ && !checkpointWanted_ && !checkpointing_ && !unsyncedSince_;
    }

    std::unique_ptr<StoreFile> file_;    // the caller's connection: the caller's thread only
    std::unique_ptr<StoreFile> ownFile_; // the background thread's connection, opened there
    std::array<std::unique_ptr<StoreFile>, 2> holds_; // the thread's reads that keep the log going
    int nextHold_ = 0;
    std::uint64_t heldCommits_ = 0;
    std::uint64_t syncedCommits_ = 0; // the thread's: commits the last checkpoint took in
    const std::string path_;
    const int busyTimeoutMs_;

    std::mutex mutex_; // guards everything below
    std::condition_variable wake_;    // to the thread: changes, a flush, or stop
    std::condition_variable settled_; // from the thread: a batch went out
    StoreChanges pending_;
    std::uint64_t nextGroup_ = 1;
    bool inFlight_ = false; // a batch taken out of pending_ is being written, by either thread
    bool checkpointWanted_ = false;
    bool checkpointing_ = false;
    bool failing_ = false; // an outage is under way and was logged
    // The first commit since the last sync, and how many commits there were.
    std::optional<std::chrono::steady_clock::time_point> unsyncedSince_;
    std::uint64_t commits_ = 0;
    bool loadWanted_ = false;
    bool loadHeld_ = false; // the file was read; writes wait until takeLateLoad()
    std::optional<LateLoad> lateLoad_;
    std::atomic<bool> lateLoadReady_{false};
    bool stop_ = false;
    std::uint64_t nudges_ = 0; // counts changes and flushes, so a back-off ends early
    std::thread thread_;       // last: starts once everything above exists
};

} // namespace cc
