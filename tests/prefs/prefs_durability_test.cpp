// The store and the disk: the game's thread never waits for a sync, and a power cut loses no
// win shown more than a second before it. Both are read from a log of what reached the files
// (see WriteLogVfs), the second by rebuilding the disk at many points of a run.
#include "platform/prefs/prefs_store.h"
#include "prefs/prefs_test_support.h"
#include "prefs/write_log_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace cc {
namespace {

using namespace std::chrono_literals;
using test::FileOp;
using test::ScratchDir;

// Forty levels as the game plays them: the win and its coins together, the stars, the flush a
// level end asks for; between levels the background thread has time to checkpoint.
TEST(PrefsDurability, TheGameThreadNeverSyncsTheDisk) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    test::WriteLogVfs vfs;
    auto store = PrefsStore::open(path);
    const std::size_t opened = vfs.opCount();
    for (int level = 0; level < 40; ++level) {
        store->setInts({{"CountLevelsUnlock", level + 2}, {"CointsPrefs", 2000 + 10 * level}});
        store->setInt("Stars" + std::to_string(level), 3);
        store->flush();
        ASSERT_TRUE(store->waitUntilSaved(30s));
        store->setFloat("seconds", static_cast<float>(level)); // the first commit after a checkpoint
    }
    const std::vector<FileOp> ops = vfs.ops();
    const std::thread::id game = std::this_thread::get_id();
    int gameSyncs = 0, otherSyncs = 0;
    std::chrono::nanoseconds gameBlocked{0};
    for (std::size_t i = opened; i < ops.size(); ++i) {
        if (ops[i].kind != FileOp::Sync) continue;
        if (ops[i].thread == game) {
            ++gameSyncs;
            gameBlocked += ops[i].took;
        } else {
            ++otherSyncs;
        }
    }
    RecordProperty("game_thread_syncs", gameSyncs);
    RecordProperty("background_syncs", otherSyncs);
    EXPECT_EQ(gameSyncs, 0) << std::chrono::duration<double, std::milli>(gameBlocked).count() << " ms in syncs";
    EXPECT_GE(otherSyncs, 40); // the checkpoints happened, off the game's thread
    store.reset();
    EXPECT_EQ(PrefsStore::open(path)->getInt("CountLevelsUnlock"), 41);
}

// The disk after a power cut, as a store file and its log in a folder of their own.
std::string rebuildDisk(const std::map<std::string, std::string>& disk, const std::string& storePath,
                        const std::string& folder) {
    const std::string rebuilt = folder + "/prefs.sqlite";
    for (const auto& [file, bytes] : disk) {
        if (file.rfind(storePath, 0) != 0) continue;
        test::writeBytes(rebuilt + file.substr(storePath.size()), bytes);
    }
    return rebuilt;
}

bool intact(const std::string& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* check = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
         sqlite3_step(check) == SQLITE_ROW &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

// Wins shown at a player's pace, then the power cut at 120 points of the run, each with its own
// choice of which writes still in the page cache reached the disk, whole or torn. A win shown a
// second or more before the cut is always there, and the store is never damaged. Real time
// passes here on purpose: the promise is about seconds of it.
TEST(PrefsDurability, APowerCutLosesNoWinShownASecondBefore) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    std::vector<FileOp> ops;
    std::vector<std::chrono::steady_clock::time_point> shown;
    std::size_t opened = 0;
    {
        test::WriteLogVfs vfs;
        auto store = PrefsStore::open(path);
        opened = vfs.opCount();
        for (int win = 0; win < 60; ++win) {
            store->setInts({{"Win" + std::to_string(win), 1}, {"CointsPrefs", 2000 + 10 * win}});
            shown.push_back(std::chrono::steady_clock::now());
            std::this_thread::sleep_for(40ms);
        }
        std::this_thread::sleep_for(1200ms);
        ops = vfs.ops(); // the power goes here: what closing the store writes does not count
        store.reset();
    }
    ASSERT_GE(ops.size(), opened + 60); // a write at least for each win
    int cuts = 0, corrupt = 0, lostAfterASecond = 0, lostWithinASecond = 0;
    for (int n = 0; n < 120; ++n) {
        const std::size_t cut = opened + (ops.size() - opened - 1) * static_cast<std::size_t>(n) / 119;
        std::mt19937 random(static_cast<unsigned>(n));
        const std::string folder = dir.file("cut-" + std::to_string(n));
        std::filesystem::create_directories(folder);
        const std::string rebuilt = rebuildDisk(test::diskAfterPowerCut(ops, cut, random), path, folder);
        ++cuts;
        if (!intact(rebuilt)) {
            ++corrupt;
            continue;
        }
        auto store = PrefsStore::open(rebuilt);
        if (!store->setAsidePath().empty()) {
            ++corrupt;
            continue;
        }
        for (std::size_t win = 0; win < shown.size(); ++win) {
            if (shown[win] > ops[cut].at || store->hasKey("Win" + std::to_string(win))) continue;
            (ops[cut].at - shown[win] >= 1s ? lostAfterASecond : lostWithinASecond)++;
        }
    }
    RecordProperty("corrupt_stores", corrupt);
    RecordProperty("wins_lost_a_second_after_shown", lostAfterASecond);
    RecordProperty("wins_lost_within_a_second", lostWithinASecond);
    EXPECT_EQ(cuts, 120);
    EXPECT_EQ(corrupt, 0);
    EXPECT_EQ(lostAfterASecond, 0);
    // The model does drop what was not synced yet: wins of the last moment can go.
    EXPECT_GT(lostWithinASecond, 0);
}

}  // namespace
}  // namespace cc
