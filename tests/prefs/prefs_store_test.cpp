/*
 * Exercises PrefsStore in memory and on real SQLite files: typed reads and writes, changes of
 * type, deletes, flush, JSON output, rows written by others and grouped writes. The file tests
 * write through one store and then open the path again or query it with plain SQLite, so that the
 * checked values come from disk and not from the first store's memory. The scratch folder is
 * declared before the stores in it and so outlives them. A log capture starts just before the
 * calls whose messages are checked, which keeps the setup out of the counts.
 */
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "prefs/prefs_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cc {
namespace {

using test::LogCapture;
using test::execSql;
using test::ScratchDir;


// Counts the rows that match a raw SQL condition over a connection of its own, so the answer does
// not depend on what PrefsStore makes of the rows. The condition becomes part of the statement
// text. When no count can be read the result stays -1, which no real count equals.
int countRows(const std::string& path, const std::string& where) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    std::string sql = "SELECT count(*) FROM prefs WHERE " + where;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    int n = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) n = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return n;
}

// Compares bit patterns, since == takes -0.0f for 0.0f and would let a lost sign pass.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Reads the key with the getter of the type the entry holds, so a value that came back as another
// type shows up as that getter's default. hasKey is asked first because a stored empty string and
// a missing key both read as "". A failed ASSERT leaves only this function; the caller's loop goes
// on to the next entry.
void expectHolds(const PrefsStore& store, const PrefEntry& entry) {
    SCOPED_TRACE("key '" + entry.key + "'");
    ASSERT_TRUE(store.hasKey(entry.key));
    if (const int* i = std::get_if<int>(&entry.value)) {
        EXPECT_EQ(store.getInt(entry.key), *i);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
        float got = store.getFloat(entry.key);
        // NaN may come back with another payload; other floats must match in their bits.
        EXPECT_TRUE(sameBits(got, *f) || (std::isnan(got) && std::isnan(*f))) << got << " vs " << *f;
    } else {
        EXPECT_EQ(store.getString(entry.key), std::get<std::string>(entry.value));
    }
}

TEST(PrefsStore, MissingKeysReadAsTypeDefaultsOrTheGivenFallback) {
    auto store = PrefsStore::openInMemory();
    EXPECT_FALSE(store->hasKey("CointsPrefs"));
    EXPECT_EQ(store->getInt("CointsPrefs"), 0);
    EXPECT_EQ(store->getFloat("SliderSensTouchValue"), 0.0f);
    EXPECT_EQ(store->getString("TutorialInLevel"), "");
    EXPECT_EQ(store->getInt("CointsPrefs", 500), 500);
    EXPECT_EQ(store->getFloat("SliderSensTouchValue", 0.98f), 0.98f);
    EXPECT_EQ(store->getString("TutorialInLevel", "none"), "none");
    // Reads never create keys.
    EXPECT_FALSE(store->hasKey("CointsPrefs"));
    EXPECT_TRUE(store->allEntries().empty());
}

// Every value a key can hold comes back bit for bit, from memory and from the file.
TEST(PrefsStore, ValuesRoundTripThroughMemoryAndReopen) {
    // Edge values of the three types. The length 8 given for the text with a NUL counts 4 letters,
    // the NUL and 3 letters; without it the string would be cut to "with".
    const std::vector<PrefEntry> table = {
        {"CointsPrefs", 2000},
        {"minutes", -1},
        {"max", std::numeric_limits<int>::max()},
        {"min", std::numeric_limits<int>::min()},
        {"SliderSensTouchValue", 0.98f},
        {"negativeZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"infinite", -std::numeric_limits<float>::infinity()},
        {"notANumber", std::numeric_limits<float>::quiet_NaN()},
        {"AcceptPrivacyPolice", std::string()}, // presence alone matters
        {"TutorialInLevel", std::string("3")},
        {"caption", std::string("ПОЛУЧИ ПОДАРОК!")},
        {"quote\"and'back\\slash", std::string("line\nbreak")},
        {"1_BirdPrefsKey", std::string("with\0nul", 8)},
        {"", 7}, // an empty key is still a key
    };
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto store = PrefsStore::open(path);
        ASSERT_TRUE(store->isPersistent());
        for (const PrefEntry& entry : table) {
            if (const int* i = std::get_if<int>(&entry.value)) store->setInt(entry.key, *i);
            else if (const float* f = std::get_if<float>(&entry.value)) store->setFloat(entry.key, *f);
            else store->setString(entry.key, std::get<std::string>(entry.value));
        }
        for (const PrefEntry& entry : table) expectHolds(*store, entry);
    }
    // The first store is closed by now, so these values can only come from the file. The size
    // check catches keys that were added on the way, which the loop over the table would not
    // notice.
    auto reopened = PrefsStore::open(path);
    EXPECT_EQ(reopened->allEntries().size(), table.size());
    for (const PrefEntry& entry : table) expectHolds(*reopened, entry);
}

TEST(PrefsStore, OverwritesKeepTheLastValue) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto store = PrefsStore::open(path);
        store->setInt("CointsPrefs", 500);
        store->setInt("CointsPrefs", 2000);
        store->setFloat("TotalPlayingTime_Minutes", 1.0f);
        store->setFloat("TotalPlayingTime_Minutes", 2.0f);
        store->setString("TutorialInLevel", "1");
        store->setString("TutorialInLevel", "3");
        // Back to an earlier value: the skip of unchanged writes must not confuse the two.
        store->setInt("seconds", 5);
        store->setInt("seconds", 4);
        store->setInt("seconds", 5);
    }
    auto store = PrefsStore::open(path);
    EXPECT_EQ(store->getInt("CointsPrefs"), 2000);
    EXPECT_EQ(store->getFloat("TotalPlayingTime_Minutes"), 2.0f);
    EXPECT_EQ(store->getString("TutorialInLevel"), "3");
    EXPECT_EQ(store->getInt("seconds"), 5);
    // The condition 1 holds for every row: nine writes to four keys must leave four rows.
    EXPECT_EQ(countRows(path, "1"), 4);
}

TEST(PrefsStore, ReadOfAnotherTypeGivesTheDefaultAndIsLoggedOnce) {
    auto store = PrefsStore::openInMemory();
    store->setInt("CointsPrefs", 2000);
    store->setFloat("SliderSensTouchValue", 0.5f);
    LogCapture log;
    EXPECT_EQ(store->getFloat("CointsPrefs"), 0.0f);
    EXPECT_EQ(store->getFloat("CointsPrefs", 3.0f), 3.0f);
    EXPECT_EQ(store->getString("CointsPrefs"), "");
    EXPECT_EQ(store->getInt("SliderSensTouchValue"), 0);
    EXPECT_EQ(store->getInt("SliderSensTouchValue", -1), -1);
    // The stored values are untouched by the bad reads.
    EXPECT_EQ(store->getInt("CointsPrefs"), 2000);
    EXPECT_EQ(store->getFloat("SliderSensTouchValue"), 0.5f);
    // Two reads as float leave one line. The text ends in float, so this count says nothing about
    // the read as string. The next check matches any message about its key, and there two reads as
    // int leave one line.
    EXPECT_EQ(log.count("Prefs: key 'CointsPrefs' holds a int (2000) but was read as float"), 1u) << log.text();
    EXPECT_EQ(log.count("Prefs: key 'SliderSensTouchValue'"), 1u) << log.text();
}

TEST(PrefsStore, WriteOfAnotherTypeReplacesTheKeyAndWarns) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto store = PrefsStore::open(path);
        store->setInt("FPS_Bool", 1);
        LogCapture log;
        store->setFloat("FPS_Bool", 1.5f);
        EXPECT_TRUE(log.contains("Prefs: key 'FPS_Bool' changes from int 1 to float")) << log.text();
        EXPECT_EQ(store->getFloat("FPS_Bool"), 1.5f);
        // The float took the place of the int instead of being kept beside it, so a read as int
        // now gives the default.
        EXPECT_EQ(store->getInt("FPS_Bool"), 0);
        store->setString("FPS_Bool", "on");
        EXPECT_EQ(store->getString("FPS_Bool"), "on");
        EXPECT_EQ(store->allEntries().size(), 1u);
    }
    auto store = PrefsStore::open(path);
    EXPECT_EQ(store->getString("FPS_Bool"), "on");
    EXPECT_EQ(store->getFloat("FPS_Bool", -1.0f), -1.0f);
    // The type column has to follow the value, or the text would be read back under its old type.
    EXPECT_EQ(countRows(path, "key = 'FPS_Bool' AND type = 'string'"), 1);
}

TEST(PrefsStore, DeleteKeyAndDeleteAllReachTheFile) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto store = PrefsStore::open(path);
        store->setInt("ButtonBomb", 2);
        store->setInt("ButtonLaser", 2);
        store->setString("UniqueUserNumber", "42");
        store->deleteKey("ButtonLaser");
        // Deleting a key that was never set must leave the others alone.
        store->deleteKey("neverSet");
        EXPECT_FALSE(store->hasKey("ButtonLaser"));
        EXPECT_TRUE(store->hasKey("ButtonBomb"));
    }
    {
        auto store = PrefsStore::open(path);
        EXPECT_FALSE(store->hasKey("ButtonLaser"));
        EXPECT_EQ(store->getInt("ButtonBomb"), 2);
        store->deleteAll();
        EXPECT_TRUE(store->allEntries().empty());
        EXPECT_EQ(store->getInt("ButtonBomb"), 0);
        // The store goes on working after a full erase.
        store->setInt("CointsPrefs", 2000);
    }
    auto store = PrefsStore::open(path);
    // Counts as well as reads: keys that came back after deleteAll would make it more than 1, and
    // an erase that reached the file after the later write would make it 0.
    ASSERT_EQ(store->allEntries().size(), 1u);
    EXPECT_EQ(store->getInt("CointsPrefs"), 2000);
}

// After flush the main file alone holds everything; the log beside it is no longer needed.
TEST(PrefsStore, FlushCheckpointsIntoTheMainFile) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    // This store stays open while the file is copied. Closing it could checkpoint the log by
    // itself and hide a flush that did not.
    auto store = PrefsStore::open(path);
    for (int i = 0; i < 50; ++i) store->setInt("level" + std::to_string(i), i);
    store->flush();
    ASSERT_TRUE(store->waitUntilSaved(std::chrono::seconds(30)));
    const std::string copy = dir.file("copy.sqlite");
    // Only the main file is copied, without its -wal, so a change still sitting in the log would
    // be absent from the copy.
    std::filesystem::copy_file(path, copy);
    auto fromCopy = PrefsStore::open(copy);
    EXPECT_TRUE(fromCopy->setAsidePath().empty());
    EXPECT_EQ(fromCopy->allEntries().size(), 50u);
    EXPECT_EQ(fromCopy->getInt("level49"), 49);
}

TEST(PrefsStore, OpenCreatesAMissingDataFolder) {
    ScratchDir dir;
    // Two folder levels are missing here, nested and data, and SQLite itself creates no folders.
    const std::string path = dir.file("nested/data/prefs.sqlite");
    {
        auto store = PrefsStore::open(path);
        EXPECT_TRUE(store->isPersistent());
        store->setInt("CountLevelsUnlock", 1);
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(PrefsStore::open(path)->getInt("CountLevelsUnlock"), 1);
}

TEST(PrefsStore, InMemoryStoreWorksAndTouchesNoFile) {
    auto store = PrefsStore::openInMemory();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->path().empty());
    store->setInt("CointsPrefs", 10);
    store->flush();
    EXPECT_EQ(store->getInt("CointsPrefs"), 10);
    // A second store in memory starts empty, so the two do not share their contents.
    EXPECT_TRUE(PrefsStore::openInMemory()->allEntries().empty());
}

TEST(PrefsStore, AllEntriesAreSortedByKey) {
    auto store = PrefsStore::openInMemory();
    // Written in the order b, c, a, so that entries listed in the order of writing would fail.
    store->setString("b", "x");
    store->setFloat("c", 1.0f);
    store->setInt("a", 1);
    auto entries = store->allEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type(), PrefType::Int);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].type(), PrefType::String);
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].type(), PrefType::Float);
}

TEST(PrefsStore, ToJsonPrintsEachTypeAsItself) {
    auto store = PrefsStore::openInMemory();
    EXPECT_EQ(store->toJson(), "{}");
    store->setInt("CointsPrefs", 2000);
    store->setFloat("SliderSensTouchValue", 0.98f);
    store->setString("TutorialInLevel", "3");
    // Compared as text to pin the digits: 0.98f widened to double would print as
    // 0.9800000190734863, so the output has to be the short form of the float.
    EXPECT_EQ(store->toJson(), R"({"CointsPrefs":2000,"SliderSensTouchValue":0.98,"TutorialInLevel":"3"})");

    store->setFloat("whole", 2.0f);
    store->setString("caption", "GET \"PRESENTS\"\n");
    store->setString("broken", std::string("\xff\xfe", 2));
    store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // Parsed this time, as the point is that odd values still give valid JSON: 2.0 must stay a
    // float and not turn into 2, bytes that are not UTF-8 must still give a string, and NaN, which
    // JSON cannot express, becomes null.
    auto parsed = nlohmann::json::parse(store->toJson());
    EXPECT_TRUE(parsed["whole"].is_number_float());
    EXPECT_EQ(parsed["whole"].get<double>(), 2.0);
    EXPECT_EQ(parsed["caption"], "GET \"PRESENTS\"\n");
    EXPECT_TRUE(parsed["broken"].is_string());
    EXPECT_TRUE(parsed["nan"].is_null());
    EXPECT_TRUE(parsed["CointsPrefs"].is_number_integer());
}

TEST(PrefsStore, CurrentStoreIsWhatWasInstalled) {
    // The current store is shared by the whole process, so the test clears it first and does not
    // depend on what ran before.
    setCurrentPrefs(nullptr);
    EXPECT_THROW(prefs(), std::logic_error);
    auto store = PrefsStore::openInMemory();
    setCurrentPrefs(store.get());
    prefs().setInt("CointsPrefs", 3);
    EXPECT_EQ(store->getInt("CointsPrefs"), 3);
    EXPECT_EQ(currentPrefs(), store.get());
    // The installed pointer is a raw one to a store owned by this test, and would dangle after the
    // return.
    setCurrentPrefs(nullptr);
}

// Rows another program wrote that do not fit their type read as missing, are logged, and stay
// in the file; the rest of the store loads.
TEST(PrefsStore, UnreadableRowsAreSkippedLoggedAndKept) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    // The temporary store is destroyed at the end of this statement, so the table is there and the
    // store is closed before the raw SQL runs.
    PrefsStore::open(path)->setInt("CointsPrefs", 2000);
    // Three different misfits: text that is no number in an int row, a type name the store does
    // not use, and 5000000000, which is above the int limit of 2147483647.
    execSql(path, "INSERT INTO prefs VALUES('textAsInt', 'int', 'abc'), ('oddType', 'double', 1.5), "
                  "('wide', 'int', 5000000000)");
    LogCapture log;
    auto store = PrefsStore::open(path);
    EXPECT_TRUE(store->setAsidePath().empty());
    EXPECT_EQ(store->getInt("CointsPrefs"), 2000);
    EXPECT_FALSE(store->hasKey("textAsInt"));
    EXPECT_FALSE(store->hasKey("oddType"));
    EXPECT_FALSE(store->hasKey("wide"));
    EXPECT_TRUE(log.contains("Prefs: key 'textAsInt'")) << log.text();
    EXPECT_TRUE(log.contains("Prefs: key 'oddType'")) << log.text();
    EXPECT_TRUE(log.contains("Prefs: key 'wide'")) << log.text();
    // Counted in the file itself, because through the store a skipped row and a deleted one look
    // the same.
    EXPECT_EQ(countRows(path, "key IN ('textAsInt', 'oddType', 'wide')"), 3);
    // A write over such a row replaces it.
    store->setInt("textAsInt", 1);
    // The first store is still open and was not flushed, so the write must already be visible to
    // another connection.
    EXPECT_EQ(PrefsStore::open(path)->getInt("textAsInt"), 1);
}

} // namespace
} // namespace cc

namespace cc {
namespace {

// Rows as another program (or an older build, or a hand edit) may leave them. A number kept as
// text is that number; anything else reads as missing or as the default, and its value is in
// the log before the game gives the key its first value.
struct ForeignRow {
    const char* name;
    const char* type;
    // Pasted into the INSERT as it stands, so it brings its own quotes: '4' is text, 4.5 a number
    // and x'0102' a blob.
    const char* sqlValue;
    bool loads;          // hasKey after opening
    PrefType readAs;     // how the game reads it
    // One float field serves both kinds of read; int reads cast it back, which is exact for the
    // small whole numbers used here.
    float reads;         // getInt or getFloat with a fallback of -1
    const char* logged;  // in the log, beside the key; "" when nothing is logged
};

// gtest picks this up by the parameter's type and prints the name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const ForeignRow& row, std::ostream* os) { *os << row.name; }

class ForeignStoreRow : public ::testing::TestWithParam<ForeignRow> {};

// Takes a row through its whole life: raw SQL puts it in the file, a store opens and reads it, the
// game's first value is written if the key is missing, and a reopen shows which value stayed. For
// example, 'four' in an int row does not load, reads as -1, is logged and ends up as 1. In a
// string row the same text loads, reads as -1 when asked for an int, is logged too and stays in
// the file.
TEST_P(ForeignStoreRow, ReadsAsTheNumberItHoldsOrIsLoggedWithItsValue) {
    const ForeignRow& row = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    PrefsStore::open(path)->setInt("CointsPrefs", 2000);
    execSql(path, std::string("INSERT INTO prefs VALUES('CountLevelsUnlock', '") + row.type + "', " + row.sqlValue + ")");
    // Has to exist before the open, since a row that does not load can be reported there, and has
    // to last through the reads below.
    LogCapture log;
    auto store = PrefsStore::open(path);
    EXPECT_EQ(store->getInt("CointsPrefs"), 2000);
    EXPECT_EQ(store->hasKey("CountLevelsUnlock"), row.loads);
    if (row.readAs == PrefType::Int)
        EXPECT_EQ(store->getInt("CountLevelsUnlock", -1), static_cast<int>(row.reads));
    else
        EXPECT_EQ(store->getFloat("CountLevelsUnlock", -1.0f), row.reads);
    // An empty text is a check too: a number kept as text must be accepted without a message about
    // its key.
    if (*row.logged) {
        EXPECT_TRUE(log.contains("key 'CountLevelsUnlock'")) << log.text();
        EXPECT_TRUE(log.contains(row.logged)) << log.text();
    } else {
        EXPECT_FALSE(log.contains("CountLevelsUnlock")) << log.text();
    }
    // The level menu's first value replaces only what could not be read; the old value stays
    // in the log.
    if (!store->hasKey("CountLevelsUnlock")) store->setInt("CountLevelsUnlock", 1);
    store.reset();
    auto reopened = PrefsStore::open(path);
    // A row that did not load now holds the 1 written above. One that loaded must read as it did
    // before, even where that is the fallback: '4.5' read as an int gives -1 again, which shows
    // that the 1 did not replace it.
    if (!row.loads) EXPECT_EQ(reopened->getInt("CountLevelsUnlock", -1), 1);
    else if (row.readAs == PrefType::Int) EXPECT_EQ(reopened->getInt("CountLevelsUnlock", -1), static_cast<int>(row.reads));
    else EXPECT_EQ(reopened->getFloat("CountLevelsUnlock", -1.0f), row.reads);
}

// The cases mark the border between usable and unusable rows. '4.0' is a whole number and serves
// as an int, while 4.5 is not rounded. Where a value sits matters as well: '4.5' in a string row
// is a valid string, so it loads and only the read as int falls back, whereas 4.5 in an int row
// does not load at all.
INSTANTIATE_TEST_SUITE_P(
    Prefs, ForeignStoreRow,
    ::testing::Values(
        // name, type, value, loads, read as, reads, logged
        ForeignRow{"IntKeptAsText", "int", "'4'", true, PrefType::Int, 4, ""},
        ForeignRow{"IntKeptAsTextWithSpaces", "int", "' 4 '", true, PrefType::Int, 4, ""},
        ForeignRow{"IntKeptAsWholeDecimalText", "int", "'4.0'", true, PrefType::Int, 4, ""},
        ForeignRow{"FloatKeptAsText", "float", "'0.5'", true, PrefType::Float, 0.5f, ""},
        ForeignRow{"StringThatHoldsAnInt", "string", "'4'", true, PrefType::Int, 4, ""},
        ForeignRow{"StringThatHoldsADecimalReadAsFloat", "string", "'4.5'", true, PrefType::Float, 4.5f, ""},
        ForeignRow{"StringThatHoldsADecimalReadAsInt", "string", "'4.5'", true, PrefType::Int, -1, "\"4.5\""},
        ForeignRow{"StringThatHoldsNoNumber", "string", "'four'", true, PrefType::Int, -1, "\"four\""},
        ForeignRow{"IntRowWithWordText", "int", "'four'", false, PrefType::Int, -1, "\"four\""},
        ForeignRow{"IntRowWithADecimal", "int", "4.5", false, PrefType::Int, -1, "4.5"},
        ForeignRow{"IntRowWithTextBeyondInt", "int", "'5000000000'", false, PrefType::Int, -1, "\"5000000000\""},
        ForeignRow{"FloatRowWithNotANumberText", "float", "'nan'", false, PrefType::Float, -1, "\"nan\""},
        ForeignRow{"IntRowWithABlob", "int", "x'0102'", false, PrefType::Int, -1, "a blob of 2 bytes"}),
    [](const ::testing::TestParamInfo<ForeignRow>& info) { return info.param.name; });

} // namespace
} // namespace cc

namespace cc {
namespace {

// A purchase writes the wallet and what it bought together: when the file
// refuses the second write, the first must not be left in it either.
TEST(PrefsStore, IntsSetTogetherReachTheFileAllOrNone) {
    ScratchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    auto store = PrefsStore::open(path);
    store->setInt("CointsPrefs", 100);
    // The pair goes in as one call; the reads below open the file anew while this store is still
    // open, so both values must have been written without a flush.
    store->setInts({{"ButtonLaser", 1}, {"CointsPrefs", 85}});
    EXPECT_EQ(PrefsStore::open(path)->getInt("CointsPrefs"), 85);
    EXPECT_EQ(PrefsStore::open(path)->getInt("ButtonLaser"), 1);

    // Refuses updates of CointsPrefs and lets other writes through. The key is already in the
    // file, so changing 85 to 70 is an update, while ButtonBomb is a new row and its insert
    // succeeds. RAISE(ABORT) undoes just the refused statement and keeps the transaction open, so
    // ButtonBomb stays out of the file only if the store rolls back the whole group. The trigger
    // does not fire for a REPLACE, which deletes and inserts, so this test relies on the store
    // changing rows by update.
    execSql(path, "CREATE TRIGGER refuse BEFORE UPDATE ON prefs WHEN NEW.key = 'CointsPrefs' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store->setInts({{"ButtonBomb", 1}, {"CointsPrefs", 70}});
    // A fresh store shows what the file holds: 85 from the first purchase and no trace of the
    // second. Asking the open store would give the values it keeps in memory.
    auto reopened = PrefsStore::open(path);
    EXPECT_FALSE(reopened->hasKey("ButtonBomb"));
    EXPECT_EQ(reopened->getInt("CointsPrefs"), 85);
    // This run keeps both and retries them later.
    EXPECT_EQ(store->getInt("ButtonBomb"), 1);
    EXPECT_EQ(store->getInt("CointsPrefs"), 70);
}

}  // namespace
}  // namespace cc
