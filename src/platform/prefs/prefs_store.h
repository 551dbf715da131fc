#pragma once

#include "platform/prefs/pref_value.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace cc {

class StoreFile;

// The persisted key-value store of progress and settings.
//
// Every key holds one int, float or string. Reads come from an in-memory copy and never touch
// the disk. Every set, delete and deleteAll is its own committed SQLite transaction (WAL,
// synchronous=NORMAL) before it returns, so killing the process at any moment loses nothing
// that a call had already returned from; only a power cut can lose the commits made since the
// last flush(). Main thread only.
class PrefsStore {
public:
    // Opens (or creates) the store file; never fails. A file that is not a readable store is
    // renamed to "<path>.corrupt-<time>" and a fresh store starts. If the file cannot be opened
    // at all the store lives in memory for this run (isPersistent() is false). Both are logged.
    // `busyTimeoutMs` is how long a write waits while another program holds the file's lock.
    static std::unique_ptr<PrefsStore> open(const std::string& path, int busyTimeoutMs = 1000);
    // A store that is never written to disk, for tests.
    static std::unique_ptr<PrefsStore> openInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool hasKey(const std::string& key) const;

    // A missing key reads as the type's default (0, 0.0f, ""), or as `fallback`. A key stored
    // with another type reads the same way and is logged once.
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

    // Retries any write or delete that failed (they are logged when they fail and kept in
    // memory meanwhile), then checkpoints the log so the file survives a power cut. Closing the
    // store retries them as well.
    void flush();

    // Every entry, sorted by key.
    std::vector<PrefEntry> allEntries() const;
    // Every entry as one JSON object, ints as ints, floats as floats, strings as strings.
    std::string toJson() const;

    // The file asked for; empty for openInMemory().
    const std::string& path() const { return path_; }
    bool isPersistent() const { return persistent_; }
    // Where an unreadable file found at open was moved; empty when none was.
    const std::string& setAsidePath() const { return setAsidePath_; }

private:
    struct Slot {
        PrefValue value;
        bool saved = false; // false when the last write of this key did not reach the file
    };

    PrefsStore(std::unique_ptr<StoreFile> file, std::string path, bool persistent);

    void loadEntries();
    void retryUnsaved();
    void setValue(const std::string& key, PrefValue value);
    const PrefValue* findTyped(const std::string& key, PrefType wanted) const;

    std::unique_ptr<StoreFile> file_;
    std::string path_;
    bool persistent_ = false;
    std::string setAsidePath_;
    std::unordered_map<std::string, Slot> mirror_;
    // Deletes that did not reach the file yet.
    std::unordered_set<std::string> unsavedDeletes_;
    bool unsavedDeleteAll_ = false;
    // Keys whose wrong-type read was already logged; a read may happen every frame.
    mutable std::unordered_set<std::string> warnedReads_;
};

} // namespace cc
