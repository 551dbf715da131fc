#pragma once

#include "platform/prefs/pref_value.h"
#include "platform/prefs/store_changes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cc {

// The SQLite file behind a PrefsStore: one table prefs(key TEXT PRIMARY KEY, type TEXT, value).
// A newer version's extra columns, tables and indexes are left as they are.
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

    // A row that cannot be read as a value: left in the file untouched.
    struct UnreadableRow {
        std::string key;
        std::string problem; // with the value, for the log
    };
    // Every well-formed row; a number kept as text in an int or float row reads as that number.
    std::vector<PrefEntry> loadAll(std::vector<UnreadableRow>& unreadable, std::string& readError);

    // All of the changes in one committed transaction, or none of them.
    bool apply(const StoreChanges& changes);
    // Syncs the write-ahead log, copies what it can of it into the main file and syncs that,
    // without waiting for other connections; `complete` tells whether all of it was copied.
    bool checkpoint(bool* complete = nullptr);
    // A write that changes no value, so that a fully copied log is started afresh (its header
    // written and synced) on this connection rather than on the next one to commit.
    bool restartLog();
    // A read transaction held open, and its end: while it lasts no commit starts the log afresh.
    bool beginRead();
    void endRead();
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
    // A folder may hold a store and its write-ahead log but not let us make the shared-memory
    // file reading the log needs: a private copy of both is read instead.
    static OpenResult openCopyWithLog(const std::string& path, int busyTimeoutMs);

    bool prepareStatements(bool writable, bool hasTable);
    bool runStatement(sqlite3_stmt* statement);
    bool writeRow(const std::string& key, const PrefValue& value);
    bool copyRow(const std::string& key, const std::string& aside);
    bool eraseRow(const std::string& key);
    bool exec(const char* sql, const char* what);
    bool fail(const char* what);

    sqlite3* db_ = nullptr;
    // Prepared once at open and reused for every call.
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* eraseOne_ = nullptr;
    sqlite3_stmt* eraseEvery_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* copyOne_ = nullptr;
    std::string lastError_;
    bool lastBusy_ = false;
    std::string journalMode_;
    std::string scratchDir_; // the private copy's folder, removed on close
};

} // namespace cc
