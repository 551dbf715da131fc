#pragma once

#include "platform/prefs/pref_value.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cc {

// The SQLite file behind a PrefsStore: one table prefs(key TEXT PRIMARY KEY, type TEXT, value).
// It knows nothing of type rules or logging; every call reports success and keeps the reason
// of the last failure in lastError(). Main thread only.
class StoreFile {
public:
    enum class Status {
        Ok,
        NotAStore,   // the file exists but is not a readable store of ours: set it aside
        Unavailable, // the file could not be opened at all (permissions, a directory, locked)
    };

    struct OpenResult {
        std::unique_ptr<StoreFile> file; // set only when status is Ok
        Status status = Status::Unavailable;
        std::string reason;
    };

    // ":memory:" opens a store that lives only as long as the object.
    static OpenResult open(const std::string& path, int busyTimeoutMs = 1000);

    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Every well-formed row; rows that cannot be read as a value are described in `problems`
    // and left in the file untouched.
    std::vector<PrefEntry> loadAll(std::vector<std::string>& problems);

    // Each call is its own committed transaction.
    bool write(const std::string& key, const PrefValue& value);
    bool erase(const std::string& key);
    bool eraseAll();
    // All of them in one committed transaction: either every row changes or none does.
    bool writeAll(const std::vector<PrefEntry>& entries);
    // Copies the write-ahead log into the main file and syncs both to disk.
    bool checkpoint();

    const std::string& lastError() const { return lastError_; }
    // "wal" when the write-ahead log is in use; "memory" for an in-memory store.
    const std::string& journalMode() const { return journalMode_; }

private:
    explicit StoreFile(sqlite3* db) : db_(db) {}

    bool prepareStatements();
    bool runStatement(sqlite3_stmt* statement);
    bool fail(const char* what);

    sqlite3* db_ = nullptr;
    // Prepared once at open and reused for every call.
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* eraseOne_ = nullptr;
    sqlite3_stmt* eraseEvery_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    std::string lastError_;
    std::string journalMode_;
};

} // namespace cc
