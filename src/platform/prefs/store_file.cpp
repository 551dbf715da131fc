#include "platform/prefs/store_file.h"

#include "platform/core/percent_encode.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>

namespace cc {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

struct QueryRows {
    std::vector<std::vector<std::string>> rows;
    int code = SQLITE_OK;
    std::string error;
    bool ok() const { return code == SQLITE_OK; }
};

// Runs a read-only statement and returns every row as text (NULL reads as "").
QueryRows queryText(sqlite3* db, const char* sql) {
    QueryRows result;
    sqlite3_stmt* statement = nullptr;
    result.code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (result.code != SQLITE_OK) {
        result.error = sqlite3_errmsg(db);
        return result;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        result.code = rc;
        result.error = sqlite3_errmsg(db);
    } else {
        result.code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return result;
}

// Only a file that SQLite itself calls damaged or foreign counts as "not a store"; anything else
// (locked, permissions, I/O) must never lead to moving a good file aside.
StoreFile::Status classify(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return StoreFile::Status::NotAStore;
    default: return StoreFile::Status::Unavailable;
    }
}

StoreFile::OpenResult failure(sqlite3* db, StoreFile::Status status, std::string reason, int code = SQLITE_OK) {
    sqlite3_close(db);
    StoreFile::OpenResult result;
    result.status = status;
    result.reason = std::move(reason);
    // A full disk or another program's lock may pass; missing rights or a damaged file will not.
    const int primary = code & 0xff;
    result.transient = status == StoreFile::Status::Unavailable &&
                       (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_BUSY ||
                        primary == SQLITE_LOCKED);
    return result;
}

// An empty file is a new store; a file holding a prefs table of another shape, or only other
// tables, belongs to something else.
std::string checkSchema(sqlite3* db, int& code, bool& hasTable) {
    hasTable = false;
    QueryRows tables = queryText(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables.ok()) {
        code = tables.code;
        return tables.error;
    }
    if (tables.rows.empty()) return {};
    std::string names;
    for (const auto& row : tables.rows) {
        if (row[0] == "prefs") hasTable = true;
        names += (names.empty() ? "" : ", ") + row[0];
    }
    if (!hasTable) {
        code = SQLITE_FORMAT;
        return "no prefs table (tables: " + names + ")";
    }
    QueryRows columns = queryText(db, "PRAGMA table_info(prefs)");
    if (!columns.ok()) {
        code = columns.code;
        return columns.error;
    }
    // table_info rows: cid, name, type, notnull, default, pk. Columns a newer version added
    // are its own; ours must be there, the key alone the primary key.
    std::set<std::string> found;
    std::string keyPk;
    int primaryKeys = 0;
    for (const auto& row : columns.rows) {
        found.insert(row[1]);
        if (row[1] == "key") keyPk = row[5];
        if (row[5] != "0") ++primaryKeys;
    }
    if (!found.count("key") || !found.count("type") || !found.count("value") || keyPk != "1" || primaryKeys != 1) {
        code = SQLITE_FORMAT;
        return "table prefs has an unexpected shape";
    }
    return {};
}

void keepLogOnClose(sqlite3* db, bool keep) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
    int persist = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

// "file:" URI of a path, so that a folder name holding '?' or '#' stays a folder name.
std::string fileUri(const std::string& path) { return "file:" + percentEncode(path, "/"); }

// A row's value as the log shows it, so that a value the store cannot use is still on record.
std::string describeColumn(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", sqlite3_column_double(statement, column));
        return text;
    }
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return "\"" + std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))) + "\"";
    }
    case SQLITE_BLOB: return "a blob of " + std::to_string(sqlite3_column_bytes(statement, column)) + " bytes";
    default: return "NULL";
    }
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

} // namespace

StoreFile::OpenResult StoreFile::open(const std::string& path, int busyTimeoutMs, Access access) {
    const bool writable = access == Access::ReadWrite;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return failure(db, Status::Unavailable, reason, rc);
    }
    // SQLite quietly opens a file it may not write for reading only; every save would then fail.
    if (writable && sqlite3_db_readonly(db, "main") == 1)
        return failure(db, Status::Unavailable, "the file can be read but not written");
    // Another instance may hold a write lock for a moment.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Until the file has passed the checks, closing must neither copy a log into it nor delete
    // that log: a bad file goes aside exactly as it was found.
    keepLogOnClose(db, true);

    // Look before changing anything: a foreign or damaged file is set aside exactly as found.
    QueryRows check = queryText(db, "PRAGMA quick_check");
    const int checkCode = check.code & 0xff;
    if (!writable && (checkCode == SQLITE_CANTOPEN || checkCode == SQLITE_READONLY || checkCode == SQLITE_IOERR)) {
        // A store with a write-ahead log needs its shared-memory file, which a folder that may
        // not be written (or a full disk) cannot hold. Commits may still sit in the log: read a
        // copy of both; with no log, the main file as it stands.
        sqlite3_close(db);
        db = nullptr;
        std::error_code ec;
        if (std::filesystem::file_size(path + "-wal", ec) > 0 && !ec) {
            OpenResult copy = openCopyWithLog(path, busyTimeoutMs);
            if (copy.status == Status::Ok) return copy;
        }
        rc = sqlite3_open_v2((fileUri(path) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
        if (rc != SQLITE_OK)
            return failure(db, Status::Unavailable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
        check = queryText(db, "PRAGMA quick_check");
    }
    if (!check.ok()) return failure(db, classify(check.code), check.error, check.code);
    if (check.rows.empty() || check.rows[0][0] != "ok") {
        std::string reason = "integrity check failed";
        if (!check.rows.empty()) reason += ": " + check.rows[0][0];
        return failure(db, Status::NotAStore, reason);
    }
    int schemaCode = SQLITE_OK;
    bool hasTable = false;
    std::string schemaProblem = checkSchema(db, schemaCode, hasTable);
    if (!schemaProblem.empty()) return failure(db, classify(schemaCode), schemaProblem, schemaCode);

    std::string journalMode = "read-only";
    if (writable) {
        keepLogOnClose(db, false);
        QueryRows mode = queryText(db, "PRAGMA journal_mode = WAL");
        if (!mode.ok()) return failure(db, classify(mode.code), mode.error, mode.code);
        journalMode = mode.rows.empty() ? "" : mode.rows[0][0];
        // In WAL mode NORMAL still makes every commit survive a killed process; only a power cut
        // can take the commits since the last checkpoint.
        QueryRows sync = queryText(db, "PRAGMA synchronous = NORMAL");
        if (!sync.ok()) return failure(db, classify(sync.code), sync.error, sync.code);

        char* error = nullptr;
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string reason = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            return failure(db, classify(rc), reason, rc);
        }
        hasTable = true;
    }

    std::unique_ptr<StoreFile> file(new StoreFile(db));
    file->journalMode_ = journalMode;
    if (!file->prepareStatements(writable, hasTable)) {
        OpenResult result;
        result.status = Status::Unavailable;
        result.reason = file->lastError();
        return result; // the destructor closes the connection
    }
    OpenResult result;
    result.file = std::move(file);
    result.status = Status::Ok;
    return result;
}

StoreFile::OpenResult StoreFile::openCopyWithLog(const std::string& path, int busyTimeoutMs) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "chromacannon-store-XXXXXX").string();
    OpenResult result;
    if (!mkdtemp(pattern.data())) {
        result.reason = "cannot make a folder to read a copy of the store in";
        return result;
    }
    const fs::path copy = fs::path(pattern) / "prefs.sqlite";
    std::error_code ec;
    fs::copy_file(path, copy, ec);
    if (!ec) fs::copy_file(path + "-wal", copy.string() + "-wal", ec);
    // The copies keep the originals' modes, which may not let even their owner write.
    for (const std::string suffix : {"", "-wal"})
        if (!ec) fs::permissions(copy.string() + suffix, fs::perms::owner_read | fs::perms::owner_write, ec);
    // Our own copy: opened for writing, so SQLite may make its shared-memory file beside it.
    if (!ec) result = open(copy.string(), busyTimeoutMs, Access::ReadWrite);
    if (result.status != Status::Ok) {
        if (ec) result.reason = "cannot copy the store to read its log: " + ec.message();
        fs::remove_all(pattern, ec);
        result.status = Status::Unavailable;
        return result;
    }
    result.file->scratchDir_ = pattern;
    return result;
}

StoreFile::~StoreFile() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(eraseOne_);
    sqlite3_finalize(eraseEvery_);
    sqlite3_finalize(selectAll_);
    sqlite3_finalize(copyOne_);
    sqlite3_close(db_);
    std::error_code ec;
    if (!scratchDir_.empty()) std::filesystem::remove_all(scratchDir_, ec);
}

bool StoreFile::prepareStatements(bool writable, bool hasTable) {
    const struct {
        sqlite3_stmt** slot;
        const char* sql;
        bool writes;
    } statements[] = {
        {&upsert_,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
         true},
        {&eraseOne_, "DELETE FROM prefs WHERE key = ?1", true},
        {&eraseEvery_, "DELETE FROM prefs", true},
        {&selectAll_, "SELECT key, type, value FROM prefs", false},
        {&copyOne_, "INSERT OR IGNORE INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1",
         true},
    };
    // A file opened for reading may hold no table yet: then there is nothing to select.
    if (!hasTable) return true;
    for (const auto& s : statements) {
        if (s.writes && !writable) continue;
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK)
            return fail("prepare");
    }
    return true;
}

bool StoreFile::fail(const char* what) {
    const int code = sqlite3_errcode(db_) & 0xff;
    lastBusy_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
    return false;
}

bool StoreFile::exec(const char* sql, const char* what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    return fail(what);
}

bool StoreFile::runStatement(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE;
    if (!ok) fail("write");
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

std::vector<PrefEntry> StoreFile::loadAll(std::vector<UnreadableRow>& unreadable, std::string& readError) {
    std::vector<PrefEntry> entries;
    if (!selectAll_) return entries;
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        std::string key = columnText(selectAll_, 0);
        std::string type = columnText(selectAll_, 1);
        int storage = sqlite3_column_type(selectAll_, 2);
        // Another program may keep a number as text; it still means that number.
        const std::optional<std::string> text =
            storage == SQLITE_TEXT ? std::optional<std::string>(columnText(selectAll_, 2)) : std::nullopt;

        if (type == "int" && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(selectAll_, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                unreadable.push_back({key, "key '" + key + "' holds " + std::to_string(v) + ", outside the int range"});
                continue;
            }
            entries.push_back({std::move(key), PrefValue(static_cast<int>(v))});
        } else if (type == "int" && text && intFromText(*text)) {
            entries.push_back({std::move(key), PrefValue(*intFromText(*text))});
        } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            entries.push_back({std::move(key), PrefValue(static_cast<float>(sqlite3_column_double(selectAll_, 2)))});
        } else if (type == "float" && text && floatFromText(*text)) {
            entries.push_back({std::move(key), PrefValue(*floatFromText(*text))});
        } else if (type == "float" && storage == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL; nothing else writes NULL here.
            entries.push_back({std::move(key), PrefValue(std::numeric_limits<float>::quiet_NaN())});
        } else if (type == "string" && text) {
            entries.push_back({std::move(key), PrefValue(std::move(*text))});
        } else {
            unreadable.push_back({key, "key '" + key + "' has type '" + type + "' and the value " +
                                           describeColumn(selectAll_, 2) + ", which does not fit it"});
        }
    }
    if (rc != SQLITE_DONE) {
        fail("read");
        readError = lastError_;
    }
    sqlite3_reset(selectAll_);
    return entries;
}

bool StoreFile::writeRow(const std::string& key, const PrefValue& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string_view type = prefTypeName(prefTypeOf(value));
    sqlite3_bind_text(upsert_, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return runStatement(upsert_);
}

bool StoreFile::copyRow(const std::string& key, const std::string& aside) {
    sqlite3_bind_text(copyOne_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(copyOne_, 2, aside.data(), static_cast<int>(aside.size()), SQLITE_STATIC);
    return runStatement(copyOne_);
}

bool StoreFile::eraseRow(const std::string& key) {
    sqlite3_bind_text(eraseOne_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return runStatement(eraseOne_);
}

bool StoreFile::apply(const StoreChanges& changes) {
    lastBusy_ = false;
    if (changes.empty()) return true;
    if (!upsert_) {
        lastError_ = "write: the store was opened for reading only";
        return false;
    }
    if (!exec("BEGIN IMMEDIATE", "begin")) return false;
    bool ok = !changes.eraseAll || runStatement(eraseEvery_);
    for (auto it = changes.keepAside.begin(); ok && it != changes.keepAside.end(); ++it)
        ok = copyRow(it->first, it->second);
    for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it)
        ok = it->second ? writeRow(it->first, *it->second) : eraseRow(it->first);
    if (ok) ok = exec("COMMIT", "commit");
    if (!ok) {
        // Keep the first reason; the rollback's own complaint (none active) says nothing new.
        const std::string reason = lastError_;
        const bool busy = lastBusy_;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        lastError_ = reason;
        lastBusy_ = busy;
    }
    return ok;
}

bool StoreFile::checkpoint(bool* complete) {
    lastBusy_ = false;
    if (complete) *complete = false;
    if (journalMode_ != "wal") return true; // every commit already went to the main file
    int logFrames = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK) return fail("checkpoint");
    if (complete) *complete = logFrames > 0 && copied == logFrames;
    return true;
}

bool StoreFile::restartLog() {
    lastBusy_ = false;
    if (journalMode_ != "wal") return true;
    if (!exec("BEGIN IMMEDIATE", "begin")) return false;
    // The version number another program may keep there is written back as it is.
    QueryRows version = queryText(db_, "PRAGMA user_version");
    bool ok = version.ok() && !version.rows.empty();
    if (ok) ok = exec(("PRAGMA user_version = " + version.rows[0][0]).c_str(), "restart the log");
    if (ok) ok = exec("COMMIT", "commit");
    if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

bool StoreFile::beginRead() {
    if (!sqlite3_get_autocommit(db_)) endRead();
    return exec("BEGIN; SELECT count(*) FROM sqlite_master", "read");
}

void StoreFile::endRead() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

void StoreFile::setBusyTimeout(int ms) { sqlite3_busy_timeout(db_, ms); }

void StoreFile::setAutoCheckpoint(bool on) { sqlite3_wal_autocheckpoint(db_, on ? 1000 : 0); }

} // namespace cc
