/*
 * Times the int and string setters, the getters and the opening of a PrefsStore, against a
 * database file and in memory. Each on-disk case takes a fresh path from benchStorePath, opens a
 * store there, runs its timed loop, then destroys the store before deleting the directory. The
 * in-memory cases need no path and no cleanup. Write loops change the value on each pass unless
 * the repeated value is what they measure.
 */
#include "platform/prefs/prefs_store.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The process id in the name keeps two runs at once apart. Within one process each call returns
// the same path and deletes what is there, so a store from an earlier call must be closed first.
// The directory itself is not created here.
std::string benchStorePath() {
    auto dir = std::filesystem::temp_directory_path() / ("cc-prefs-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return (dir / "prefs.sqlite").string();
}

std::vector<std::string> makeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("Level" + std::to_string(i) + "_BirdPrefsKey");
    return keys;
}

// Each set with a new value is one committed transaction on disk.
void BM_PrefsSetIntOnDisk(benchmark::State& state) {
    const std::string path = benchStorePath();
    auto store = cc::PrefsStore::open(path);
    const auto keys = makeKeys(64);
    int value = 0;
    for (auto _ : state) {
        // The keys repeat every 64 passes while the value keeps growing, so a key never gets the
        // value it holds: key 0 is set to 0, then 64, then 128.
        store->setInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        ++value;
    }
    state.SetItemsProcessed(state.iterations());
    store.reset();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_PrefsSetIntOnDisk);

void BM_PrefsSetStringOnDisk(benchmark::State& state) {
    const std::string path = benchStorePath();
    auto store = cc::PrefsStore::open(path);
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    int n = 0;
    for (auto _ : state) {
        std::string value = text;
        // Changes the first letter so that each write differs from the one before: n = 0 gives
        // 'a', 25 gives 'z', 26 gives 'a' again. The text must not be empty, which the sizes 16
        // and 4096 ensure.
        value[0] = static_cast<char>('a' + n++ % 26);
        store->setString("UniqueUserNumber", value);
    }
    state.SetItemsProcessed(state.iterations());
    // Counts the value's bytes only, not the key's.
    state.SetBytesProcessed(state.iterations() * state.range(0));
    store.reset();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_PrefsSetStringOnDisk)->Arg(16)->Arg(4096);

// Timers write the same value every second; those writes stay in memory.
void BM_PrefsSetUnchangedOnDisk(benchmark::State& state) {
    const std::string path = benchStorePath();
    auto store = cc::PrefsStore::open(path);
    // Stores 30 before timing, so that the loop only ever repeats a value already there.
    store->setInt("seconds", 30);
    for (auto _ : state) store->setInt("seconds", 30);
    state.SetItemsProcessed(state.iterations());
    store.reset();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_PrefsSetUnchangedOnDisk);

// Another program holds the file's write lock the whole time: a set must still return at once
// (the change waits in memory and goes out when the lock does), not wait out the busy timeout.
void BM_PrefsSetWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
    const std::string path = benchStorePath();
    auto store = cc::PrefsStore::open(path);
    store->setInt("CointsPrefs", 0);
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    // EXCLUSIVE takes the lock at once; a plain BEGIN would wait until the first statement that
    // needs it.
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    int value = 0;
    for (auto _ : state) store->setInt("CointsPrefs", ++value);
    state.SetItemsProcessed(state.iterations());
    // The lock is given up before the store is destroyed, so that closing does not run against it.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_PrefsSetWhileAnotherProgramHoldsTheLock);

// The same loop as BM_PrefsSetIntOnDisk without the file, so the difference between the two is the
// cost of the disk.
void BM_PrefsSetIntInMemory(benchmark::State& state) {
    auto store = cc::PrefsStore::openInMemory();
    const auto keys = makeKeys(64);
    int value = 0;
    for (auto _ : state) {
        store->setInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        ++value;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetIntInMemory);

// Reads come from the in-memory copy, whatever the store size.
void BM_PrefsGetInt(benchmark::State& state) {
    auto store = cc::PrefsStore::openInMemory();
    const auto keys = makeKeys(static_cast<int>(state.range(0)));
    for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keys[i]));
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt)->Arg(64)->Arg(4096);

void BM_PrefsGetMissingString(benchmark::State& state) {
    auto store = cc::PrefsStore::openInMemory();
    const std::string key = "TutorialInLevel";
    // Nothing was ever set in this store, so each lookup misses. The key is built outside the loop
    // to keep its construction out of the time.
    for (auto _ : state) benchmark::DoNotOptimize(store->getString(key));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetMissingString);

void BM_PrefsOpenWithEntries(benchmark::State& state) {
    const std::string path = benchStorePath();
    {
        // The inner scope closes the filling store before the first timed open.
        auto store = cc::PrefsStore::open(path);
        for (int i = 0; i < state.range(0); ++i) store->setInt("key" + std::to_string(i), i);
    }
    // The returned store is a temporary, so each pass times closing it as well as opening it.
    for (auto _ : state) benchmark::DoNotOptimize(cc::PrefsStore::open(path));
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_PrefsOpenWithEntries)->Arg(100)->Arg(2000);

} // namespace
