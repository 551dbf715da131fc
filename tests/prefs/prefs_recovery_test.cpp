#include "platform/prefs/prefs_store.h"
#include "prefs/prefs_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cc {
namespace {

using test::LogCapture;
using test::readBytes;
using test::execSql;
using test::ScratchDir;
using test::writeBytes;


std::string noise(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// A real store whose table pages were overwritten, header left intact.
void writeDamagedStore(const std::string& path) {
    {
        auto store = PrefsStore::open(path);
        for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(40, 'v'));
        store->flush();
    }
    std::string bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    bytes.replace(4096, 2 * 4096, noise(2 * 4096, 7));
    writeBytes(path, bytes);
}

struct BadFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadStoreFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadStoreFile, IsMovedAsideUnchangedAndAFreshStoreStarts) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    GetParam().make(path);
    const std::string original = readBytes(path);
    ASSERT_FALSE(original.empty());

    std::string aside;
    {
        LogCapture log;
        auto store = PrefsStore::open(path);
        aside = store->setAsidePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.rfind(path + ".corrupt-", 0), 0u) << aside;
        EXPECT_TRUE(log.contains("Prefs: '" + path + "' is not a readable store")) << log.text();
        EXPECT_TRUE(log.contains(aside)) << log.text();
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->allEntries().empty());
        store->setInt("CointsPrefs", 2000);
    }
    EXPECT_EQ(readBytes(aside), original);
    auto reopened = PrefsStore::open(path);
    EXPECT_TRUE(reopened->setAsidePath().empty());
    EXPECT_EQ(reopened->getInt("CointsPrefs"), 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, BadStoreFile,
    ::testing::Values(
        BadFileCase{"GarbageBytes", [](const std::string& p) { writeBytes(p, noise(5000, 1)); }},
        BadFileCase{"TextFile", [](const std::string& p) { writeBytes(p, "CointsPrefs=2000\n"); }},
        BadFileCase{"SqliteHeaderThenGarbage",
                    [](const std::string& p) { writeBytes(p, std::string("SQLite format 3\0", 16) + noise(4080, 2)); }},
        BadFileCase{"AnotherProgramsDatabase",
                    [](const std::string& p) {
                        execSql(p, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1)");
                    }},
        BadFileCase{"PrefsTableOfAnotherShape",
                    [](const std::string& p) { execSql(p, "CREATE TABLE prefs(name TEXT, v INT)"); }},
        BadFileCase{"DamagedPages", writeDamagedStore}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// The log beside a bad file was written for that file; replayed into the fresh one it would
// bring the damage back.
TEST(PrefsRecovery, LeftoverLogGoesAsideWithItsFile) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    writeBytes(path, noise(4096, 3));
    const std::string log = noise(1000, 4);
    writeBytes(path + "-wal", log);
    auto store = PrefsStore::open(path);
    ASSERT_FALSE(store->setAsidePath().empty());
    EXPECT_EQ(readBytes(store->setAsidePath() + "-wal"), log);
    store->setInt("k", 1);
    EXPECT_EQ(PrefsStore::open(path)->getInt("k"), 1);
}

TEST(PrefsRecovery, EachBadFileKeepsItsOwnAsideName) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    writeBytes(path, noise(4096, 5));
    std::string first = PrefsStore::open(path)->setAsidePath();
    writeBytes(path, noise(4096, 6));
    std::string second = PrefsStore::open(path)->setAsidePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(readBytes(first), noise(4096, 5));
    EXPECT_EQ(readBytes(second), noise(4096, 6));
}

TEST(PrefsRecovery, EmptyFileIsANewStoreNotABadOne) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    writeBytes(path, "");
    auto store = PrefsStore::open(path);
    EXPECT_TRUE(store->setAsidePath().empty());
    EXPECT_TRUE(store->isPersistent());
    store->setInt("k", 1);
    EXPECT_EQ(PrefsStore::open(path)->getInt("k"), 1);
}

// A path SQLite cannot open at all says nothing about the data: nothing is moved, the game
// carries on with a store in memory.
TEST(PrefsRecovery, UnopenablePathFallsBackToMemoryAndMovesNothing) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    std::filesystem::create_directory(path);
    LogCapture log;
    auto store = PrefsStore::open(path);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->setAsidePath().empty());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(log.contains("Prefs: cannot open '" + path + "'")) << log.text();
    store->setInt("CointsPrefs", 7);
    EXPECT_EQ(store->getInt("CointsPrefs"), 7);
    std::size_t entries = 0;
    for (auto it = std::filesystem::directory_iterator(dir.path()); it != std::filesystem::directory_iterator(); ++it)
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// --- a store the player may read but not write ---

struct AccessCase {
    const char* name;
    std::filesystem::perms dirMode;
    std::filesystem::perms fileMode;
    bool readable;
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class StoreWithoutWriteAccess : public ::testing::TestWithParam<AccessCase> {};

// Progress stays in view where it cannot grow: the rows show, changes work for the run and
// touch nothing on disk, and the log says they will not be kept. A file that cannot be read at
// all says so too, so that nobody takes the empty store for the player's.
TEST_P(StoreWithoutWriteAccess, ShowsTheProgressAndKeepsTheFileAsItWas) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto store = PrefsStore::open(path);
        store->setInt("CountLevelsUnlock", 4);
        store->setInt("CointsPrefs", 2012);
        store->setFloat("SliderSensTouchValue", 0.5f);
    }
    const std::string before = readBytes(path);
    std::string report;
    {
        test::FolderModes modes(dir.path(), GetParam().dirMode, GetParam().fileMode);
        report = test::inChildProcess([&] {
            test::becomeUserWithoutPrivileges();
            LogCapture log;
            auto store = PrefsStore::open(path);
            nlohmann::json r;
            r["persistent"] = store->isPersistent();
            r["readOnly"] = store->isReadOnly();
            r["readable"] = store->isReadable();
            r["prefs"] = nlohmann::json::parse(store->toJson());
            store->setInt("CointsPrefs", 2013);
            store->deleteKey("SliderSensTouchValue");
            r["coinsAfterSet"] = store->getInt("CointsPrefs");
            store->flush();
            store.reset();
            r["log"] = log.text();
            return r.dump();
        });
    }
    const nlohmann::json r = nlohmann::json::parse(report);
    EXPECT_FALSE(r["persistent"].get<bool>());
    EXPECT_EQ(r["coinsAfterSet"], 2013);
    const std::string log = r["log"];
    if (GetParam().readable) {
        EXPECT_TRUE(r["readOnly"].get<bool>());
        EXPECT_EQ(r["prefs"], nlohmann::json::parse(R"({"CountLevelsUnlock":4,"CointsPrefs":2012,"SliderSensTouchValue":0.5})"));
        EXPECT_NE(log.find("changes made in this run will not be kept"), std::string::npos) << log;
    } else {
        EXPECT_FALSE(r["readable"].get<bool>());
        EXPECT_EQ(r["prefs"], nlohmann::json::object());
        EXPECT_NE(log.find("Prefs: cannot open '" + path + "'"), std::string::npos) << log;
    }
    EXPECT_EQ(readBytes(path), before);
    auto store = PrefsStore::open(path);
    EXPECT_EQ(store->getInt("CointsPrefs"), 2012);
    EXPECT_TRUE(store->hasKey("SliderSensTouchValue"));
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, StoreWithoutWriteAccess,
    ::testing::Values(
        AccessCase{"ReadOnlyFolder", std::filesystem::perms(0555), std::filesystem::perms(0444), true},
        AccessCase{"ReadOnlyFileInAWritableFolder", std::filesystem::perms(0777), std::filesystem::perms(0444), true},
        AccessCase{"UnreadableFile", std::filesystem::perms(0555), std::filesystem::perms(0), false}),
    [](const ::testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

// Holds the store file's write lock, as a second copy of the game in the middle of a write would.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    // What the file holds, read by the holder of the lock, who alone can read it now.
    bool fileHasKey(const std::string& key) const {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT 1 FROM prefs WHERE key = ?", -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return found;
    }

private:
    sqlite3* db_ = nullptr;
};

// While another program holds the lock nothing waits for it: the changes read back at once,
// a flush drops none of them, and they reach the file, in order, once the lock is gone.
TEST(PrefsRecovery, ChangesTheLockHoldsBackAreKeptAndSavedOnceItIsGone) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    auto store = PrefsStore::open(path, 0);
    store->setInt("ButtonBomb", 2);
    store->setInt("ButtonLaser", 2);
    ASSERT_TRUE(store->waitUntilSaved(std::chrono::seconds(30)));
    {
        WriteLock lock(path);
        LogCapture log;
        store->setInt("CointsPrefs", 500);
        store->setInt("CointsPrefs", 2000);
        store->setInt("CointsPrefs", 2000); // still unsaved: must not be taken for "already there"
        store->deleteKey("ButtonLaser");
        for (int i = 0; i < 60; ++i) store->setInt("seconds", i);
        EXPECT_EQ(store->getInt("CointsPrefs"), 2000);
        EXPECT_EQ(store->getInt("seconds"), 59);
        EXPECT_FALSE(store->hasKey("ButtonLaser"));
        store->flush(); // still locked: nothing is dropped
        EXPECT_LE(log.count("Prefs: cannot save"), 1u) << log.text();
        EXPECT_FALSE(log.contains("could not")) << log.text();
        // Held back: the file is as it was before the lock.
        EXPECT_FALSE(lock.fileHasKey("CointsPrefs"));
        EXPECT_TRUE(lock.fileHasKey("ButtonLaser"));
    }
    ASSERT_TRUE(store->waitUntilSaved(std::chrono::seconds(30)));
    auto other = PrefsStore::open(path);
    EXPECT_EQ(other->getInt("CointsPrefs"), 2000);
    EXPECT_EQ(other->getInt("seconds"), 59);
    EXPECT_FALSE(other->hasKey("ButtonLaser"));
    EXPECT_EQ(other->getInt("ButtonBomb"), 2);
}

TEST(PrefsRecovery, DeleteAllTheLockHoldsBackIsSavedOnCloseWithoutLosingLaterWrites) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    auto store = PrefsStore::open(path, 0);
    store->setInt("ButtonBomb", 2);
    store->setString("AcceptPrivacyPolice", "");
    {
        WriteLock lock(path);
        store->deleteAll();
        EXPECT_TRUE(store->allEntries().empty());
    }
    store->setInt("CointsPrefs", 2000);
    store.reset();
    auto reopened = PrefsStore::open(path);
    ASSERT_EQ(reopened->allEntries().size(), 1u) << reopened->toJson();
    EXPECT_EQ(reopened->getInt("CointsPrefs"), 2000);
}

// --- a disk that is full, or a file-size limit ---

struct FullDiskCase {
    const char* name;
    bool fullBeforeOpening; // the game starts on a full disk and cannot even open the file for writing
    bool thenAChange;       // space returns, then a change comes; else a level ends
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class StoreOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

// Five wins while no byte can be written (a file-size limit of 0 fails every write as a full
// disk does): they stay in memory, the log says so once, and all of them reach the file when
// space returns, on the next change or at the next level end.
TEST_P(StoreOnAFullDisk, KeepsEveryWinAndSavesThemWhenSpaceReturns) {
    const FullDiskCase& c = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto store = PrefsStore::open(path);
        store->setInt("CointsPrefs", 2000);
        store->setInt("CountLevelsUnlock", 1);
    }
    const std::string report = test::inChildProcess([&] {
        // The limit must make writes fail, not end the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{0, limit.rlim_max};
        LogCapture log;
        if (c.fullBeforeOpening) setrlimit(RLIMIT_FSIZE, &full);
        auto store = PrefsStore::open(path);
        nlohmann::json r;
        r["persistent"] = store->isPersistent();
        r["unlockedAtStart"] = store->getInt("CountLevelsUnlock");
        setrlimit(RLIMIT_FSIZE, &full);
        for (int level = 1; level <= 5; ++level) {
            for (int second = 0; second < 12; ++second) store->setInt("seconds", level * 100 + second);
            store->setInt(std::to_string(level), level % 5 + 1);
            store->setInt("CountLevelsUnlock", level + 1);
            store->setInt("CointsPrefs", 2000 + level);
            store->flush();
        }
        r["unlockedInMemory"] = store->getInt("CountLevelsUnlock");
        setrlimit(RLIMIT_FSIZE, &limit);
        if (c.thenAChange) store->setFloat("TotalPlayingTime_Minutes", 60.0f);
        else store->flush();
        r["saved"] = store->waitUntilSaved(std::chrono::seconds(30));
        r["log"] = log.text();
        return r.dump();
    });
    const nlohmann::json r = nlohmann::json::parse(report);
    EXPECT_TRUE(r["persistent"].get<bool>());
    EXPECT_EQ(r["unlockedAtStart"], 1);
    EXPECT_EQ(r["unlockedInMemory"], 6);
    EXPECT_TRUE(r["saved"].get<bool>());
    const std::string log = r["log"];
    std::size_t failures = 0;
    for (const char* line : {"Prefs: cannot save", "Prefs: cannot open"})
        for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++failures;
    EXPECT_EQ(failures, 1u) << log;
    EXPECT_NE(log.find("Prefs: the changes kept in memory are saved"), std::string::npos) << log;

    auto store = PrefsStore::open(path);
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(store->getInt(std::to_string(level)), level % 5 + 1);
    EXPECT_EQ(store->getInt("CountLevelsUnlock"), 6);
    EXPECT_EQ(store->getInt("CointsPrefs"), 2005);
    EXPECT_EQ(store->getInt("seconds"), 511);
}

INSTANTIATE_TEST_SUITE_P(Prefs, StoreOnAFullDisk,
                         ::testing::Values(FullDiskCase{"ThenAChange", false, true},
                                           FullDiskCase{"ThenALevelEnd", false, false},
                                           FullDiskCase{"FromTheStartThenAChange", true, true}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

// --- a writer killed at an arbitrary point ---

// The child writes three keys per step and reports each finished step on the pipe; it never
// returns. Every few steps it also flushes, so that some kills land inside a checkpoint.
[[noreturn]] void writeUntilKilled(const std::string& path, int firstStep, int reportFd) {
    auto store = PrefsStore::open(path);
    for (int step = firstStep;; ++step) {
        store->setInt("k" + std::to_string(step), step);
        store->setString("s" + std::to_string(step), std::string(50 + step % 400, static_cast<char>('a' + step % 26)));
        store->setInt("last", step);
        if (step % 50 == 0) store->flush();
        if (write(reportFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) _exit(2);
    }
}

// Runs a writer, waits until it has reported `steps` finished steps, kills it; returns the last
// step it reported.
int killWriterAfter(const std::string& path, int firstStep, int steps) {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        writeUntilKilled(path, firstStep, fds[1]);
    }
    close(fds[1]);
    int lastReported = firstStep - 1;
    for (int seen = 0; seen < steps; ++seen) {
        int step = 0;
        if (read(fds[0], &step, sizeof step) != static_cast<ssize_t>(sizeof step)) {
            ADD_FAILURE() << "writer stopped early after step " << lastReported;
            break;
        }
        lastReported = step;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    return lastReported;
}

std::string expectedString(int step) { return std::string(50 + step % 400, static_cast<char>('a' + step % 26)); }

TEST(PrefsRecovery, KilledWriterLeavesEveryReportedStepAndAConsistentPrefix) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    int nextStep = 0;
    // Different step counts make the kills land at different points of a step.
    for (int steps : {120, 257, 333}) {
        SCOPED_TRACE("round of " + std::to_string(steps) + " steps from " + std::to_string(nextStep));
        int reported = killWriterAfter(path, nextStep, steps);

        auto store = PrefsStore::open(path);
        ASSERT_TRUE(store->isPersistent());
        ASSERT_TRUE(store->setAsidePath().empty());
        const int last = store->getInt("last", -1);
        // Every step the writer reported is there; at most one step after it was under way.
        ASSERT_GE(last, reported);
        for (int step = 0; step <= last; ++step) {
            ASSERT_EQ(store->getInt("k" + std::to_string(step), -1), step) << "step " << step;
            ASSERT_EQ(store->getString("s" + std::to_string(step)), expectedString(step)) << "step " << step;
        }
        // The step under way when the kill came may be partly written, in order.
        const std::string partialKey = "k" + std::to_string(last + 1);
        const std::string partialText = "s" + std::to_string(last + 1);
        if (store->hasKey(partialText)) {
            EXPECT_TRUE(store->hasKey(partialKey));
            EXPECT_EQ(store->getString(partialText), expectedString(last + 1));
        }
        if (store->hasKey(partialKey)) {
            EXPECT_EQ(store->getInt(partialKey), last + 1);
        }
        EXPECT_FALSE(store->hasKey("k" + std::to_string(last + 2)));
        const std::size_t partial = (store->hasKey(partialKey) ? 1 : 0) + (store->hasKey(partialText) ? 1 : 0);
        EXPECT_EQ(store->allEntries().size(), 2u * static_cast<std::size_t>(last + 1) + 1 + partial);
        nextStep = last + 1;
    }
}

} // namespace
} // namespace cc
