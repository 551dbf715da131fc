#include "platform/prefs/store_writer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace cc {

namespace {

using namespace std::chrono_literals;

constexpr auto kFirstBackoff = 10ms;
constexpr auto kLongestBackoff = 1000ms;
constexpr int kLongestThreadWaitMs = 100;

// The thread logs too; a copy of the logger stays valid while a test swaps the default one.
std::shared_ptr<spdlog::logger> log() { return spdlog::default_logger(); }

} // namespace

StoreWriter::StoreWriter(std::unique_ptr<StoreFile> file, std::string path, int busyTimeoutMs, bool loadWhenOpened)
    : file_(std::move(file)), path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs), loadWanted_(loadWhenOpened) {
    if (file_) {
        file_->setBusyTimeout(0);
        file_->setAutoCheckpoint(false);
        // The first write into an empty log writes and syncs its header: done while the store
        // opens, before the game's first frame, so the game's first commit only appends.
        if (!file_->restartLog())
            log()->warn("Prefs: cannot start the log of '{}': {}", path_, file_->lastError());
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
    // The caller's connection is closed last, copying the log into the file.
    for (auto& hold : holds_) hold.reset();
    ownFile_.reset();
    if (pending_.empty()) return;
    // The game is closing: now it may wait for a lock.
    std::string error;
    if (!file_) {
        StoreFile::OpenResult opened = StoreFile::open(path_, busyTimeoutMs_);
        file_ = std::move(opened.file);
        error = opened.reason;
    }
    if (file_) {
        file_->setBusyTimeout(busyTimeoutMs_);
        Outcome outcome = applyInGroups(*file_, std::move(pending_));
        pending_ = std::move(outcome.left);
        error = outcome.error;
        if (pending_.empty()) noteSuccess();
    }
    if (!pending_.empty())
        log()->error("Prefs: {} change(s) could not be saved to '{}' and are lost: {}", pending_.size(), path_, error);
}

StoreWriter::Outcome StoreWriter::applyInGroups(StoreFile& file, StoreChanges batch) {
    Outcome out;
    if (file.apply(batch)) {
        out.wroteAny = !batch.empty();
        return out;
    }
    out.error = file.lastError();
    out.busy = file.lastFailureWasBusy();
    std::vector<StoreChanges> parts = out.busy ? std::vector<StoreChanges>{} : batch.splitByGroup();
    if (parts.size() <= 1) {
        out.left = std::move(batch);
        return out;
    }
    // The file refused a row: each call's changes on their own, so one refused row costs only
    // its own call. An erase refused (or a lock met) holds back what came after it.
    bool holdBack = false;
    for (StoreChanges& part : parts) {
        if (!holdBack && file.apply(part)) {
            out.wroteAny = true;
            continue;
        }
        if (!holdBack && (part.eraseAll || file.lastFailureWasBusy())) holdBack = true;
        out.left.mergeNewer(std::move(part));
    }
    return out;
}

void StoreWriter::submit(StoreChanges changes) {
    std::unique_lock<std::mutex> lock(mutex_);
    changes.stampGroup(nextGroup_++);
    pending_.mergeNewer(std::move(changes));
    ++nudges_;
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
    Outcome outcome = applyInGroups(*file_, std::move(batch));
    lock.lock();
    inFlight_ = false;
    if (outcome.wroteAny) noteCommit();
    if (outcome.left.empty()) {
        noteSuccess();
    } else {
        outcome.left.mergeNewer(std::move(pending_));
        pending_ = std::move(outcome.left);
        // A lock is the normal lot of a shared file; the thread reports it if it lasts.
        if (!outcome.busy) noteFailure(outcome.error);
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
    // Saved means synced too: no need to wait out the delay for that.
    if (unsyncedSince_) checkpointWanted_ = true;
    wake_.notify_one();
    return settled_.wait_for(lock, limit, [this] { return settled(); });
}

std::optional<StoreWriter::LateLoad> StoreWriter::takeLateLoad() {
    if (!lateLoadReady_.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    lateLoadReady_ = false;
    // What the file holds is the player's: this run's values for those keys were given to a
    // blank profile (first values, a fresh stock) and must not overwrite it. An erase of this
    // run goes ahead, and clears the file as asked.
    if (lateLoad_ && !pending_.eraseAll) {
        auto drop = [this](const std::string& key) {
            pending_.keys.erase(key);
            pending_.keepAside.erase(key);
            pending_.groups.erase(key);
        };
        for (const PrefEntry& entry : lateLoad_->entries) drop(entry.key);
        for (const StoreFile::UnreadableRow& row : lateLoad_->unreadable) drop(row.key);
    }
    loadHeld_ = false;
    wake_.notify_one();
    return std::exchange(lateLoad_, std::nullopt);
}

void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::chrono::milliseconds backoff = 0ms;
    const auto hasWork = [this] {
        return !inFlight_ && !loadHeld_ && (!pending_.empty() || checkpointWanted_ || (loadWanted_ && !ownFile_) ||
                                              syncDue(std::chrono::steady_clock::now()));
    };
    for (;;) {
        const auto wakes = [&] { return stop_ || hasWork(); };
        if (unsyncedSince_) wake_.wait_until(lock, *unsyncedSince_ + kDurableWithin, wakes);
        else wake_.wait(lock, wakes);
        if (stop_) return;
        if (!hasWork()) continue; // the sync deadline came while the caller was writing
        if (syncDue(std::chrono::steady_clock::now())) checkpointWanted_ = true;
        StoreChanges batch = std::exchange(pending_, StoreChanges{});
        const bool checkpoint = std::exchange(checkpointWanted_, false);
        // A checkpoint alone never holds the caller back: it runs beside the caller's commits.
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
        if (ownFile_ && loadWanted_) loadOnThread(lock, error, batch);
        Outcome outcome;
        if (ownFile_ && error.empty()) outcome = applyInGroups(*ownFile_, std::move(batch));
        else outcome.left = std::move(batch);
        if (!outcome.error.empty()) error = outcome.error;
        bool synced = !checkpoint;
        if (ownFile_ && checkpoint && error.empty()) {
            // Commits so far are in the snapshot the new hold sees, and so in the checkpoint.
            const std::uint64_t commitsSeen = commitsSoFar();
            holdLog(commitsSeen);
            // A checkpoint that cannot finish now loses nothing: the commits are in the log.
            synced = ownFile_->checkpoint();
            if (!synced) error = ownFile_->lastError();
            else syncedCommits_ = commitsSeen;
        }

        lock.lock();
        inFlight_ = false;
        checkpointing_ = false;
        if (outcome.wroteAny) noteCommit();
        // Commits the caller made while the checkpoint ran wait for the next one.
        if (checkpoint && synced) {
            unsyncedSince_.reset();
            if (commits_ > syncedCommits_) unsyncedSince_ = std::chrono::steady_clock::now();
        }
        if (error.empty()) {
            if (pending_.empty()) noteSuccess();
            backoff = 0ms;
            settled_.notify_all();
            continue;
        }
        outcome.left.mergeNewer(std::move(pending_));
        pending_ = std::move(outcome.left);
        checkpointWanted_ = checkpointWanted_ || (checkpoint && !synced);
        noteFailure(error);
        settled_.notify_all();
        backoff = std::min(backoff == 0ms ? std::chrono::milliseconds(kFirstBackoff) : backoff * 2,
                           std::chrono::milliseconds(kLongestBackoff));
        const std::uint64_t seen = nudges_;
        wake_.wait_for(lock, backoff, [&] { return stop_ || nudges_ != seen; });
        if (stop_) return;
    }
}

void StoreWriter::loadOnThread(std::unique_lock<std::mutex>& lock, std::string& error, StoreChanges& batch) {
    // Read before anything of this run goes in, so the file's own values are what shows.
    LateLoad load;
    std::string readError;
    load.entries = ownFile_->loadAll(load.unreadable, readError);
    if (!readError.empty()) {
        error = readError;
        return;
    }
    lock.lock();
    loadWanted_ = false;
    lateLoad_ = std::move(load);
    // Nothing of this run is written until the store has taken the file's values in, and
    // dropped its own for the keys the file holds.
    batch.mergeNewer(std::move(pending_));
    pending_ = std::move(batch);
    batch = StoreChanges{};
    loadHeld_ = true;
    lateLoadReady_ = true;
    lock.unlock();
}

std::uint64_t StoreWriter::commitsSoFar() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commits_;
}

void StoreWriter::holdLog(std::uint64_t commits) {
    // A read begun on a log copied whole does not hold it: the held read moves on only when
    // there are commits the checkpoint has not taken in yet.
    if (holds_[1 - nextHold_] && commits == heldCommits_) return;
    // The new hold first, then the old one goes: there is never a moment without one.
    for (auto& hold : holds_)
        if (!hold) hold = StoreFile::open(path_, kLongestThreadWaitMs).file;
    StoreFile* fresh = holds_[nextHold_].get();
    StoreFile* old = holds_[1 - nextHold_].get();
    if (fresh && fresh->beginRead()) {
        if (old) old->endRead();
        nextHold_ = 1 - nextHold_;
        heldCommits_ = commits;
    }
}

void StoreWriter::noteCommit() {
    ++commits_;
    if (!unsyncedSince_) {
        unsyncedSince_ = std::chrono::steady_clock::now();
        wake_.notify_one();
    }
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
