// Store files as other programs, newer versions or a broken disk leave them: none of them costs
// the player a profile. Each case sets the file up, runs the store over it, and checks what the
// player keeps and what the log says.
#include "platform/prefs/prefs_store.h"
#include "prefs/prefs_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>

namespace cc {
namespace {

using namespace std::chrono_literals;
using test::execSql;
using test::LogCapture;
using test::ScratchDir;

// A player's profile as the game left it.
void writeProfile(const std::string& path) {
    auto store = PrefsStore::open(path);
    store->setInt("CountLevelsUnlock", 7);
    store->setInt("CointsPrefs", 3000);
}

std::string sqlText(const std::string& path, const std::string& query) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = sqlite3_column_type(st, 0) == SQLITE_NULL ? "NULL"
                                                        : reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Holds the file as a program with locking_mode=EXCLUSIVE does: nobody else reads or writes it.
class ExclusiveHolder {
public:
    explicit ExclusiveHolder(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~ExclusiveHolder() { release(); }
    void release() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

struct StoreFault {
    const char* name;
    std::function<void(const std::string& path)> play; // sets the file up and plays over it
};

void PrintTo(const StoreFault& c, std::ostream* os) { *os << c.name; }

class StoreFaults : public ::testing::TestWithParam<StoreFault> {};

TEST_P(StoreFaults, LoseNoProfile) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    writeProfile(path);
    GetParam().play(path);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, StoreFaults,
    ::testing::Values(
        // A newer version added a column, a table and an index: the store is still ours to read
        // and write, and what the newer version added stays.
        StoreFault{"NewerVersionsColumnsTablesAndIndexes",
                   [](const std::string& path) {
                       execSql(path, "ALTER TABLE prefs ADD COLUMN changed INTEGER DEFAULT 0; "
                                     "CREATE TABLE achievements(name TEXT); CREATE INDEX by_type ON prefs(type)");
                       LogCapture log;
                       {
                           auto store = PrefsStore::open(path);
                           EXPECT_TRUE(store->setAsidePath().empty()) << log.text();
                           EXPECT_EQ(store->getInt("CointsPrefs"), 3000);
                           store->setInt("CointsPrefs", 3100);
                       }
                       EXPECT_EQ(PrefsStore::open(path)->getInt("CountLevelsUnlock"), 7);
                       EXPECT_EQ(PrefsStore::open(path)->getInt("CointsPrefs"), 3100);
                       EXPECT_EQ(sqlText(path, "SELECT changed FROM prefs WHERE key = 'CountLevelsUnlock'"), "0");
                       EXPECT_EQ(sqlText(path, "SELECT count(*) FROM achievements"), "0");
                   }},
        // One key the file refuses for good: five wins still reach the file; the refused
        // change alone is lost, and the log says so.
        StoreFault{"ARowTheFileRefuses",
                   [](const std::string& path) {
                       execSql(path, "CREATE TRIGGER refuse BEFORE UPDATE ON prefs WHEN NEW.key = 'CointsPrefs' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
                       LogCapture log;
                       {
                           auto store = PrefsStore::open(path);
                           for (int level = 8; level <= 12; ++level) {
                               store->setInt("CointsPrefs", 3000 + level);
                               store->setInts({{"CountLevelsUnlock", level}, {"Stars" + std::to_string(level), 3}});
                           }
                       }
                       auto reopened = PrefsStore::open(path);
                       EXPECT_EQ(reopened->getInt("CountLevelsUnlock"), 12);
                       EXPECT_EQ(reopened->getInt("Stars12"), 3);
                       EXPECT_EQ(reopened->getInt("CointsPrefs"), 3000);
                       EXPECT_TRUE(log.contains("1 change(s) could not be saved")) << log.text();
                   }},
        // Values the store cannot read under the coins key: the game's first write keeps the
        // foreign value readable under an aside key.
        StoreFault{"ForeignValuesUnderAKey",
                   [](const std::string& path) {
                       for (const char* foreign : {"x'0102'", "NULL", "'2015abc'"}) {
                           SCOPED_TRACE(foreign);
                           execSql(path, "DELETE FROM prefs WHERE key LIKE 'CointsPrefs%'; INSERT OR REPLACE INTO prefs "
                                         "VALUES('CointsPrefs', 'int', " + std::string(foreign) + ")");
                           const std::string before = sqlText(path, "SELECT quote(value) FROM prefs WHERE key = 'CointsPrefs'");
                           LogCapture log;
                           {
                               auto store = PrefsStore::open(path);
                               EXPECT_FALSE(store->hasKey("CointsPrefs"));
                               store->setInt("CointsPrefs", 510);
                           }
                           EXPECT_EQ(PrefsStore::open(path)->getInt("CointsPrefs"), 510);
                           EXPECT_EQ(sqlText(path, "SELECT quote(value) FROM prefs WHERE key = 'CointsPrefs.unreadable'"),
                                     before);
                           EXPECT_TRUE(log.contains("kept as 'CointsPrefs.unreadable'")) << log.text();
                       }
                   }},
        // Another program holds the file at start: the game starts blank, and the progress shows
        // once the file opens. What this run gave the blank profile (the level menu's first
        // value, coins) yields to the file's values; keys the file lacks keep this run's.
        StoreFault{"ALockHeldAtStart",
                   [](const std::string& path) {
                       ExclusiveHolder holder(path);
                       auto store = PrefsStore::open(path, 0);
                       EXPECT_TRUE(store->isPersistent());
                       EXPECT_FALSE(store->hasKey("CountLevelsUnlock"));
                       store->setInt("CountLevelsUnlock", 1);
                       store->setInt("CointsPrefs", 2010);
                       store->setInt("SoundsBool", 1);
                       holder.release();
                       // The background thread retries within its back-off of at most a second.
                       for (int tries = 0; tries < 500 && store->getInt("CountLevelsUnlock") != 7; ++tries)
                           std::this_thread::sleep_for(10ms);
                       EXPECT_EQ(store->getInt("CountLevelsUnlock"), 7);
                       EXPECT_EQ(store->getInt("CointsPrefs"), 3000);
                       EXPECT_EQ(store->getInt("SoundsBool"), 1);
                       store->setInt("CointsPrefs", 3005); // a change once the progress shows is kept
                       ASSERT_TRUE(store->waitUntilSaved(30s));
                       store.reset();
                       auto reopened = PrefsStore::open(path);
                       EXPECT_EQ(reopened->getInt("CountLevelsUnlock"), 7);
                       EXPECT_EQ(reopened->getInt("CointsPrefs"), 3005);
                       EXPECT_EQ(reopened->getInt("SoundsBool"), 1);
                   }},
        // A folder the player may only read, holding the store and a log of newer commits but
        // no shared-memory file: the progress shown is the log's.
        StoreFault{"AReadOnlyFolderWithALogButNoSharedMemory",
                   [](const std::string& path) {
                       sqlite3* db = nullptr;
                       sqlite3_open(path.c_str(), &db);
                       sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                                    nullptr);
                       int keep = 1;
                       sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
                       sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                       sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; UPDATE prefs SET value = 3015 WHERE key = "
                                        "'CointsPrefs'",
                                    nullptr, nullptr, nullptr);
                       sqlite3_close(db);
                       std::filesystem::remove(path + "-shm");
                       ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
                       const std::filesystem::path folder = std::filesystem::path(path).parent_path();
                       test::FolderModes modes(folder, std::filesystem::perms(0555), std::filesystem::perms(0444));
                       const std::string report = test::inChildProcess([&] {
                           test::becomeUserWithoutPrivileges();
                           LogCapture log;
                           auto store = PrefsStore::open(path);
                           return nlohmann::json{{"readOnly", store->isReadOnly()},
                                                 {"coins", store->getInt("CointsPrefs")}, {"log", log.text()}}
                               .dump();
                       });
                       const nlohmann::json r = nlohmann::json::parse(report);
                       EXPECT_TRUE(r["readOnly"].get<bool>());
                       EXPECT_EQ(r["coins"], 3015) << r["log"].get<std::string>();
                   }}),
    [](const ::testing::TestParamInfo<StoreFault>& info) { return info.param.name; });

}  // namespace
}  // namespace cc
