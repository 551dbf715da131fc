#pragma once

#include "platform/prefs/pref_value.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cc {

// Changes on their way to the file, newest value per key; applied as one transaction.
struct StoreChanges {
    bool eraseAll = false;                                  // first, before the keys
    std::map<std::string, std::optional<PrefValue>> keys; // none: delete the key
    bool empty() const { return !eraseAll && keys.empty(); }
    // Takes `newer` in as if it had been applied after these changes.
    void mergeNewer(StoreChanges&& newer);
};

// The SQLite file behind a PrefsStore: one table prefs(key TEXT PRIMARY KEY, type TEXT, value).
// It knows nothing of type rules or logging; every call reports success and keeps the reason
// of the last failure in lastError(). One connection: use it from one thread at a time.
class StoreFile {
public:
    enum class Access { ReadWrite, ReadOnly };

    enum class Status {
        Ok,
        NotAStore,   // the file exists but is not a readable store of ours: set it aside
        Unavailable, // the file could not be opened for this access (permissions, a directory, locked)
    };

    struct OpenResult {
        std::unique_ptr<StoreFile> file; // set only when status is Ok
        Status status = Status::Unavailable;
        std::string reason;
        bool transient = false; // Unavailable for now (a full disk, a lock): a later try may succeed
    };

    // ReadWrite refuses a file it could only read; ReadOnly changes nothing on disk, not even
    // the journal mode.
    static OpenResult open(const std::string& path, int busyTimeoutMs = 1000, Access access = Access::ReadWrite);

    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Every well-formed row; a number kept as text in an int or float row reads as that number.
    // Rows that cannot be read as a value are described in `problems`, with their value, and
    // left in the file untouched.
    std::vector<PrefEntry> loadAll(std::vector<std::string>& problems);

    // All of the changes in one committed transaction, or none of them.
    bool apply(const StoreChanges& changes);
    // Copies what it can of the write-ahead log into the main file and syncs it, without
    // waiting for other connections.
    bool checkpoint();
    // How long a write waits while another connection holds the lock; 0 fails at once.
    void setBusyTimeout(int ms);
    // Off: commits never copy the log into the main file themselves (that syncs the disk);
    // checkpoint() does it.
    void setAutoCheckpoint(bool on);
    // The last failure was another connection holding the lock, not a fault of the disk.
    bool lastFailureWasBusy() const { return lastBusy_; }

    const std::string& lastError() const { return lastError_; }
    // "wal" when the write-ahead log is in use; "read-only" for a file opened for reading.
    const std::string& journalMode() const { return journalMode_; }

private:
    explicit StoreFile(sqlite3* db) : db_(db) {}

    bool prepareStatements(bool writable, bool hasTable);
    bool runStatement(sqlite3_stmt* statement);
    bool writeRow(const std::string& key, const PrefValue& value);
    bool eraseRow(const std::string& key);
    bool exec(const char* sql, const char* what);
    bool fail(const char* what);

    sqlite3* db_ = nullptr;
    // Prepared once at open and reused for every call.
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* eraseOne_ = nullptr;
    sqlite3_stmt* eraseEvery_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    std::string lastError_;
    bool lastBusy_ = false;
    std::string journalMode_;
};

} // namespace cc
