#include "platform/prefs/store_writer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace cc {

namespace {

using namespace std::chrono_literals;

// The main connection never checkpoints by itself; this many commits ask the thread for one.
constexpr int kCommitsPerCheckpoint = 100;
constexpr auto kFirstBackoff = 10ms;
constexpr auto kLongestBackoff = 1000ms;
constexpr int kLongestThreadWaitMs = 100;

// The thread logs too; a copy of the logger stays valid while a test swaps the default one.
std::shared_ptr<spdlog::logger> log() { return spdlog::default_logger(); }

} // namespace

StoreWriter::StoreWriter(std::unique_ptr<StoreFile> file, std::string path, int busyTimeoutMs)
    : file_(std::move(file)), path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {
    if (file_) {
        file_->setBusyTimeout(0);
        file_->setAutoCheckpoint(false);
    } else {
        failing_ = true; // the opener has said why the file is not open
    }
    thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (pending_.empty()) return; // closing the last connection copies the log into the file
    // The game is closing: now it may wait for a lock.
    std::string error;
    if (!file_) {
        StoreFile::OpenResult opened = StoreFile::open(path_, busyTimeoutMs_);
        file_ = std::move(opened.file);
        error = opened.reason;
    }
    if (file_) file_->setBusyTimeout(busyTimeoutMs_);
    if (file_ && file_->apply(pending_)) {
        noteSuccess();
    } else {
        log()->error("Prefs: {} change(s) could not be saved to '{}' and are lost: {}",
                     pending_.keys.size() + (pending_.eraseAll ? 1 : 0), path_, file_ ? file_->lastError() : error);
    }
}

void StoreWriter::submit(StoreChanges changes) {
    std::unique_lock<std::mutex> lock(mutex_);
    pending_.mergeNewer(std::move(changes));
    writeNow(lock);
}

void StoreWriter::writeNow(std::unique_lock<std::mutex>& lock) {
    // The thread's batch goes first; and without a connection of our own the thread does it all.
    if (inFlight_ || !file_) {
        wake_.notify_one();
        return;
    }
    StoreChanges batch = std::exchange(pending_, StoreChanges{});
    inFlight_ = true;
    lock.unlock();
    const bool wrote = file_->apply(batch);
    const std::string error = wrote ? std::string() : file_->lastError();
    const bool busy = !wrote && file_->lastFailureWasBusy();
    lock.lock();
    inFlight_ = false;
    if (wrote) {
        noteSuccess();
        countCommit();
    } else {
        batch.mergeNewer(std::move(pending_));
        pending_ = std::move(batch);
        // A lock is the normal lot of a shared file; the thread reports it if it lasts.
        if (!busy) noteFailure(error);
    }
    settled_.notify_all();
    wake_.notify_one();
}

void StoreWriter::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    checkpointWanted_ = true;
    ++nudges_;
    wake_.notify_one();
}

bool StoreWriter::waitUntilSaved(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++nudges_; // a back-off in progress is cut short
    wake_.notify_one();
    return settled_.wait_for(lock, limit, [this] { return settled(); });
}

void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::chrono::milliseconds backoff = 0ms;
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || (!inFlight_ && (!pending_.empty() || checkpointWanted_)); });
        if (stop_) return;
        StoreChanges batch = std::exchange(pending_, StoreChanges{});
        const bool checkpoint = std::exchange(checkpointWanted_, false);
        inFlight_ = !batch.empty();
        checkpointing_ = checkpoint;
        lock.unlock();

        std::string error;
        if (!ownFile_) {
            // Short waits, retried: closing the store must not wait out a long one.
            StoreFile::OpenResult opened = StoreFile::open(path_, std::min(busyTimeoutMs_, kLongestThreadWaitMs));
            if (opened.file) ownFile_ = std::move(opened.file);
            else error = "cannot open it: " + opened.reason;
        }
        const bool wrote = ownFile_ && ownFile_->apply(batch);
        if (ownFile_ && !wrote) error = ownFile_->lastError();
        // A checkpoint that cannot finish now loses nothing: the commits are in the log.
        if (wrote && checkpoint && !ownFile_->checkpoint())
            log()->warn("Prefs: checkpoint of '{}' did not finish: {}", path_, ownFile_->lastError());

        lock.lock();
        inFlight_ = false;
        checkpointing_ = false;
        if (wrote) {
            if (pending_.empty()) noteSuccess();
            if (!batch.empty()) countCommit();
            backoff = 0ms;
            settled_.notify_all();
            continue;
        }
        batch.mergeNewer(std::move(pending_));
        pending_ = std::move(batch);
        checkpointWanted_ = checkpointWanted_ || checkpoint;
        noteFailure(error);
        settled_.notify_all();
        backoff = std::min(backoff == 0ms ? std::chrono::milliseconds(kFirstBackoff) : backoff * 2,
                           std::chrono::milliseconds(kLongestBackoff));
        const std::uint64_t seen = nudges_;
        wake_.wait_for(lock, backoff, [&] { return stop_ || nudges_ != seen; });
        if (stop_) return;
    }
}

void StoreWriter::countCommit() {
    if (++commitsSinceCheckpoint_ < kCommitsPerCheckpoint) return;
    commitsSinceCheckpoint_ = 0;
    checkpointWanted_ = true;
}

void StoreWriter::noteFailure(const std::string& error) {
    if (failing_) return;
    failing_ = true;
    log()->error("Prefs: cannot save to '{}' ({}); changes are kept in memory and saved as soon as the file "
                 "takes them",
                 path_, error);
}

void StoreWriter::noteSuccess() {
    if (!failing_) return;
    failing_ = false;
    log()->info("Prefs: the changes kept in memory are saved to '{}'", path_);
}

} // namespace cc
