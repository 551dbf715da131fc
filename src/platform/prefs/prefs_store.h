#pragma once

#include "platform/prefs/pref_value.h"
#include "platform/prefs/store_file.h"

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace cc {

class StoreWriter;

// The persisted key-value store of progress and settings.
//
// Every key holds one int, float or string. Reads come from an in-memory copy and never touch
// the disk. A set, delete or deleteAll is committed to the file (WAL, synchronous=NORMAL)
// before it returns whenever no other program holds the file's lock and the disk takes it, so
// killing the process at any moment loses nothing that a call had already returned from; a
// power cut loses no commit older than a second, which the background thread has synced by
// then (no call syncs the disk itself). A change the file cannot take at once is kept in
// memory and written in the background as soon as it can be; no call ever waits for another
// program's lock (see StoreWriter). Main thread only.
class PrefsStore {
public:
    // Opens (or creates) the store file; never fails. A file that is not a readable store is
    // renamed to "<path>.corrupt-<time>" and a fresh store starts. A file that can be read but
    // not written is read, and changes live in memory for this run (isReadOnly()). If the
    // file cannot be read at all the store starts empty in memory (isReadable() is false).
    // All of these are logged. `busyTimeoutMs` is how long the background writer, and the last
    // write when closing, wait while another program holds the file's lock.
    static std::unique_ptr<PrefsStore> open(const std::string& path, int busyTimeoutMs = 1000);
    // A store that is never written to disk, for tests.
    static std::unique_ptr<PrefsStore> openInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool hasKey(const std::string& key) const;

    // A missing key reads as the type's default (0, 0.0f, ""), or as `fallback`. A string that
    // holds a number reads as that number; a key stored with another type reads as the default
    // and is logged once with its value.
    int getInt(const std::string& key) const { return getInt(key, 0); }
    int getInt(const std::string& key, int fallback) const;
    float getFloat(const std::string& key) const { return getFloat(key, 0.0f); }
    float getFloat(const std::string& key, float fallback) const;
    std::string getString(const std::string& key) const { return getString(key, std::string()); }
    std::string getString(const std::string& key, const std::string& fallback) const;

    // A set with another type than the key holds replaces the old value and logs a warning.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    // Several ints as one committed transaction, for values that must change together (a
    // purchase: the wallet and what it bought). A kill leaves all of them old or all new.
    void setInts(const std::vector<std::pair<std::string, int>>& values);

    void deleteKey(const std::string& key);
    void deleteAll();

    // Retries any change the file has not taken yet and checkpoints the log so the file
    // survives a power cut, both in the background; returns at once. Closing the store writes
    // what still waits, waiting for a lock up to the busy timeout.
    void flush();
    // Blocks until every change is on disk, or `limit` passed; true when all are saved. For
    // tests and tools; the game never waits for the disk.
    bool waitUntilSaved(std::chrono::milliseconds limit);

    // Every entry, sorted by key.
    std::vector<PrefEntry> allEntries() const;
    // Every entry as one JSON object, ints as ints, floats as floats, strings as strings.
    std::string toJson() const;

    // The file asked for; empty for openInMemory().
    const std::string& path() const { return path_; }
    // Changes reach the file.
    bool isPersistent() const { return access_ == Access::Writable; }
    // The file was read, but changes made in this run will not be kept.
    bool isReadOnly() const { return access_ == Access::ReadOnly; }
    // False when a file was asked for and could not be read at all.
    bool isReadable() const { return access_ != Access::Unreadable; }
    // Why the file could not be opened for writing (or at all); empty when it could.
    const std::string& openProblem() const { return openProblem_; }
    // Where an unreadable file found at open was moved; empty when none was.
    const std::string& setAsidePath() const { return setAsidePath_; }

private:
    enum class Access { Writable, ReadOnly, Unreadable, Memory };

    PrefsStore(std::string path, Access access);

    void load(StoreFile& file);
    // Into the in-memory copy.
    void take(std::vector<PrefEntry> entries, const std::vector<StoreFile::UnreadableRow>& unreadable);
    // A file locked at open is read by the writer once it opens; its values show from then on.
    void takeLateLoad() const;
    // A key whose row could not be read: its foreign value is copied aside before it changes.
    void keepUnreadableAside(const std::string& key, StoreChanges& change);
    std::string asideKeyFor(const std::string& key) const;
    void send(StoreChanges changes);
    void setValue(const std::string& key, PrefValue value);
    // Into the in-memory copy; false when the key already holds exactly this value.
    bool takeValue(const std::string& key, const PrefValue& value);
    const PrefValue* find(const std::string& key) const;
    void warnWrongType(const std::string& key, const PrefValue& held, PrefType wanted) const;

    std::string path_;
    Access access_;
    std::string openProblem_;
    std::string setAsidePath_;
    std::unordered_map<std::string, PrefValue> mirror_;
    // Null unless the file is writable.
    std::unique_ptr<StoreWriter> writer_;
    // Keys whose wrong-type read was already logged; a read may happen every frame.
    mutable std::unordered_set<std::string> warnedReads_;
    // Keys the file holds in rows the store cannot read.
    std::unordered_set<std::string> unreadableKeys_;
    // While the file has not been read yet, and whether this run erased everything meanwhile.
    bool awaitingLoad_ = false;
    bool erasedBeforeLoad_ = false;
};

} // namespace cc
