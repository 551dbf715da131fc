// Usage statistics: the records' members and order, the record address, when level and
// button records go out, and that nothing at all happens without a database root.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/curl_rest_client.h"
#include "services/set_statistics_fire_base.h"
#include "services/statistics_address.h"
#include "services/statistics_records.h"
#include "services/statistics_sending.h"
#include "support/game_binary.h"
#include "support/harness.h"
#include "support/recording_rest.h"
#include "support/stand_in_database.h"

namespace cc {
namespace {

using test::Harness;
using test::RecordingRest;
using test::StandInDatabase;

// Taking ordered_json lets a test pass a record directly, since it converts on the way in, and
// items() then walks the members in the order they were inserted.
std::vector<std::string> memberNames(const nlohmann::ordered_json& j) {
    std::vector<std::string> names;
    for (const auto& [key, value] : j.items()) names.push_back(key);
    return names;
}

TEST(StatisticsRecords, MembersGoOutInTheOrderAndTypesOfTheTables) {
    const nlohmann::ordered_json level = LevelStatistics{};
    EXPECT_EQ(memberNames(level),
              (std::vector<std::string>{"SceneName", "CointsCount", "CurrentTimeInGame", "TotalPlayingTime",
                                        "_CannonWalkButton_", "_ButtonDestructAllBoxes_", "_DestructOneColor_",
                                        "_ButtonBomb_", "_ButtonLaser_", "_ButtonStopMovingObjects_",
                                        "_ButtonFrequencyBalls_"}));
    // These checks are about the JSON type, not the value: a zero playing time must still go out
    // as a float, and a count as an integer.
    EXPECT_TRUE(level["CointsCount"].is_number_integer());
    EXPECT_TRUE(level["TotalPlayingTime"].is_number_float());
    EXPECT_TRUE(level["CurrentTimeInGame"].is_string());
    EXPECT_EQ(memberNames(ButtonStatistics{}), (std::vector<std::string>{"ObjectName", "CurrentTimeInGame"}));
    const nlohmann::ordered_json reward = RewardAdsStatistics{};
    EXPECT_EQ(memberNames(reward), (std::vector<std::string>{"AdsType", "CurrentTimeInGame"}));
    EXPECT_EQ(reward["AdsType"], "rewardedVideoFinish");
}

TEST(StatisticsRecords, ALevelRecordReadsTheStoreAndMissingKeysAsZero) {
    Harness h;
    // The store keys carry no outer underscores while the record members do, so ButtonBomb is sent
    // as _ButtonBomb_. Only two button keys are set; the other five must come out as 0 and not be
    // left out.
    h.prefs().setInt("CointsPrefs", 42);
    h.prefs().setFloat("TotalPlayingTime_Minutes", 12.5f);
    h.prefs().setInt("ButtonBomb", 3);
    h.prefs().setInt("CannonWalkButton", 1);
    // The scene name gets a suffix, so "7" becomes "7_LevelNumber", and the clock text is passed
    // through as given.
    const nlohmann::ordered_json j = levelStatisticsNow("7", "02:05:09");
    EXPECT_EQ(j.dump(), R"({"SceneName":"7_LevelNumber","CointsCount":42,"CurrentTimeInGame":"02:05:09",)"
                        R"("TotalPlayingTime":12.5,"_CannonWalkButton_":1,"_ButtonDestructAllBoxes_":0,)"
                        R"("_DestructOneColor_":0,"_ButtonBomb_":3,"_ButtonLaser_":0,)"
                        R"("_ButtonStopMovingObjects_":0,"_ButtonFrequencyBalls_":0})");
}

TEST(StatisticsAddress, DatesAndTwelveHourClock) {
    const struct {
        int hour, min, sec;
        const char* clock;
    } cases[] = {{14, 5, 9, "02:05:09"}, {0, 0, 0, "12:00:00"}, {12, 30, 1, "12:30:01"}, {9, 59, 59, "09:59:59"}};
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_hour = c.hour;
        t.tm_min = c.min;
        t.tm_sec = c.sec;
        EXPECT_EQ(statisticsClock(t), c.clock);
    }
    std::tm day{};
    day.tm_mday = 3;
    // std::tm counts months from 0 and years from 1900, so month 0 is January and the stored year
    // is 127. The text puts the day first: 03_01_2027.
    day.tm_mon = 0;
    day.tm_year = 2027 - 1900;
    EXPECT_EQ(statisticsDate(day), "03_01_2027");
}

TEST(StatisticsAddress, PartsAreEncodedIntoThePathAndTheRootsQueryGoesLast) {
    // Spaces become %20 and bars %7C, while underscores and hyphens stay. The slash after the date
    // is not encoded, because it separates two levels of the database path. The second level
    // begins with a space.
    const std::string path = "03_01_2027/%20First%20Visit%20-%2001_12_2026%20Name%20Device%20-%20"
                             "Pixel%207%20%7C%20Pro%20%7C%20systemMemorySize%20-%203712%20%7C%20UserID%20%7C%20";
    // The first two roots show that exactly one slash joins root and path, whether or not the root
    // ends in one. The third has a query, which must follow ".json" and not stay in the middle,
    // and an empty user, which leaves nothing between the last %20 and ".json".
    const struct {
        const char* root;
        const char* user;
        std::string address;
    } cases[] = {
        {"https://db.example/", "4242", "https://db.example/" + path + "4242.json"},
        {"https://db.example/stats", "4242", "https://db.example/stats/" + path + "4242.json"},
        {"https://db.example/?auth=T0K", "", "https://db.example/" + path + ".json?auth=T0K"},
    };
    // recordAddress builds everything but the player number, and forUser puts that in later, so
    // one prepared address can serve different numbers.
    for (const auto& c : cases)
        EXPECT_EQ(recordAddress(c.root, "03_01_2027", "01_12_2026", "Pixel 7 | Pro", 3712).forUser(c.user), c.address)
            << c.root;
}

// A level scene and a menu, each carrying the level-record behaviour, and an instrumented button.
std::string levelScene() {
    // The click is wired by name to the component on the button's own object, so a tap in a test
    // takes the same route as a press in the game. The op string must match the name the component
    // answers to.
    return R"({"objects": [{"name": "Stats", "components": [{"type": "SetStatisticsFireBase"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "ButtonBomb", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]},
        {"type": "Image"}, {"type": "ButtonSetStatistics"}, {"type": "Button", "onClick": [
          {"target": ".", "component": "ButtonSetStatistics", "op": "ButtoSetStatisticsFunc"}]}]}]}]})";
}

struct StatisticsRun : ::testing::Test {
    Harness h;
    // No test hands this object to anyone: having it in the fixture is enough for the posts to
    // land in its list.
    RecordingRest rest;
    void SetUp() override {
        h.device().setDeviceName("Test Box");
        h.device().setSystemMemoryMb(2048);
        // The root is a static setting that outlives a test, and one test below empties it, so it
        // is set anew before each.
        StatisticsSetting::RootFromCommandLine = "http://127.0.0.1:9/db/";
    }
    std::vector<std::string> postedScenes() const {
        std::vector<std::string> out;
        // Button records have ObjectName in place of SceneName and are passed over here.
        for (const auto& p : rest.posts)
            if (p.body.contains("SceneName")) out.push_back(p.body["SceneName"]);
        return out;
    }
};

TEST_F(StatisticsRun, TheFirstStartStoresTheNumberDrawnAtCreationAndSends) {
    // The second argument is the scene's name, which the level record reports.
    h.loadString(levelScene(), "5");
    h.step();
    ASSERT_EQ(rest.posts.size(), 1u);
    const std::string number = h.prefs().getString(kUserNumberKey);
    // The number held by the component, the stored one and the one in the posted address must
    // agree, or a player's later records would land under another path.
    EXPECT_EQ(h.obj("Stats").getComponent<SetStatisticsFireBase>()->NameNumberToString, number);
    EXPECT_EQ(rest.posts[0].address, recordAddress("http://127.0.0.1:9/db/", statisticsDate(localNow()),
                                                   h.prefs().getString(kFirstVisitKey), "Test Box", 2048)
                                         .forUser(number));
    EXPECT_EQ(h.prefs().getString(kFirstVisitKey), statisticsDate(localNow()));
}

TEST_F(StatisticsRun, RestartsInARowSendOneRecordAndAnotherSceneBetweenSendsAgain) {
    // The first 5 sends, the next two are restarts and stay silent, 6 sends, the 5 after it sends
    // again because another scene came between, and the last is a restart once more. That makes
    // three records from six loads.
    for (const char* scene : {"5", "5", "5", "6", "5", "5"}) {
        h.loadString(levelScene(), scene);
        h.step();
    }
    EXPECT_EQ(postedScenes(), (std::vector<std::string>{"5_LevelNumber", "6_LevelNumber", "5_LevelNumber"}));
}

TEST_F(StatisticsRun, AButtonPressedTwelveTimesSendsElevenRecords) {
    // A number stored beforehand makes the end of the address predictable: it is kept and not
    // drawn again.
    h.prefs().setString(kUserNumberKey, "77");
    h.loadString(levelScene(), "5");
    h.step();
    // Loading the scene has already posted its level record, so the list is emptied to count
    // button records alone.
    rest.posts.clear();
    for (int i = 0; i < 12; ++i) h.tap(std::string("Canvas/ButtonBomb"));
    // The check fixes the total for twelve presses. It does not tell which press goes without a
    // record.
    ASSERT_EQ(rest.posts.size(), 11u);
    EXPECT_EQ(rest.posts[0].body["ObjectName"], "ButtonBomb");
    EXPECT_NE(rest.posts[0].address.find("UserID%20%7C%2077.json"), std::string::npos) << rest.posts[0].address;
}

TEST_F(StatisticsRun, AButtonOfASceneStartedBeforeThePlayerNumberPostsUnderAnEmptyOne) {
    // The button's start hook reads the store before the level record stores the number.
    h.loadString(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]},
        {"type": "Image"}, {"type": "ButtonSetStatistics"}, {"type": "Button", "onClick": [
          {"target": ".", "component": "ButtonSetStatistics", "op": "ButtoSetStatisticsFunc"}]}]}]}]})",
                 "MainMenu");
    // This scene has no level-record behaviour, so no number is stored when the button starts. The
    // press draws and stores one, yet its record goes out under the empty text read at the start,
    // hence the address ending in %20.json.
    h.step();
    h.tap(std::string("Canvas/Play"));
    ASSERT_EQ(rest.posts.size(), 1u);
    EXPECT_NE(rest.posts[0].address.find("UserID%20%7C%20.json"), std::string::npos) << rest.posts[0].address;
    EXPECT_TRUE(h.prefs().hasKey(kUserNumberKey)) << "the first press draws the number";
}

TEST_F(StatisticsRun, WithoutADatabaseRootNothingIsSentOrStored) {
    // An empty command-line root leaves the choice to the store, which has no root yet either, so
    // statistics are off. Then neither the player number nor the first visit may be written.
    StatisticsSetting::RootFromCommandLine = "";
    h.loadString(levelScene(), "5");
    h.step();
    h.tap(std::string("Canvas/ButtonBomb"));
    EXPECT_TRUE(rest.posts.empty());
    EXPECT_FALSE(h.prefs().hasKey(kUserNumberKey));
    EXPECT_FALSE(h.prefs().hasKey(kFirstVisitKey));

    // The same harness goes on with a root in the store. Only the level record of scene 6 is
    // posted, since nothing is tapped after this load.
    h.prefs().setString(kStatisticsUrlKey, "http://127.0.0.1:9/");
    h.loadString(levelScene(), "6");
    h.step();
    EXPECT_EQ(rest.posts.size(), 1u) << "the store's setting turns it on";
}

// End to end: the records reach a realtime-database-like server under the decoded path.
TEST(StatisticsToDatabase, RecordsLandUnderTheDayAndPlayerPath) {
    StandInDatabase db;
    Harness h;
    CurlRestClient client;
    setCurrentRest(&client);
    h.device().setDeviceName("Test Box");
    h.device().setSystemMemoryMb(2048);
    // With the first visit, number, device name and memory fixed, today's date is the only part of
    // the path that has to be computed.
    h.prefs().setString(kFirstVisitKey, "01_12_2026");
    h.prefs().setString(kUserNumberKey, "4242");
    StatisticsSetting::RootFromCommandLine = db.rootUrl() + "stats";
    h.loadString(levelScene(), "5");
    h.step();
    h.tap(std::string("Canvas/ButtonBomb"));
    // The current client is withdrawn before the local object is destroyed. Posts already handed
    // over continue, because the client itself lives until the end of the test.
    setCurrentRest(nullptr);
    // This is the encoded address as the server sees it after decoding, with real spaces and bars
    // and without ".json".
    const std::string path = "/stats/" + statisticsDate(localNow()) +
                             "/ First Visit - 01_12_2026 Name Device - Test Box | systemMemorySize - 2048 | UserID | 4242";
    // The posts are still on their way at this point, so the test waits for two children before it
    // counts them exactly.
    db.waitForChildren(path, 2);
    const auto kids = db.children(path);
    ASSERT_EQ(kids.size(), 2u) << (db.paths().empty() ? std::string("nothing stored") : db.paths()[0]);
    std::vector<std::string> kinds;
    for (const auto& k : kids) kinds.push_back(k.contains("SceneName") ? k["SceneName"] : k["ObjectName"]);
    // Two posts in flight may land in either order, so the kinds are sorted before they are
    // compared.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"5_LevelNumber", "ButtonBomb"}));
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// The game as a player runs it: two autoplayed levels leave their level records and the
// records of the bonus presses autoplay made; with the server gone the same levels are won alike.
TEST(StatisticsToDatabase, AnAutoplayedRunLeavesItsRecordsAndPlaysTheSameWithTheServerDown) {
    StandInDatabase db;
    // Both runs share these arguments, so the seed gives them the same game, and separate data
    // folders keep the first run's store away from the second.
    const std::string args = "--headless --autoplay --bonuses --levels 4 --seed 1 --stats-url " + db.rootUrl() + "stats";
    const auto upDir = test::freshFolder("stats-up"), downDir = test::freshFolder("stats-down");
    const test::GameRun up = test::runGameBinary(args + " --data-dir " + upDir.string());
    ASSERT_EQ(up.code, 0);
    std::vector<std::string> levels;
    std::vector<std::string> buttons;
    for (const std::string& path : db.paths())
        for (const auto& child : db.children(path)) {
            // rfind with position 0 tries only the start of the text, so this is a prefix test.
            EXPECT_EQ(path.rfind("/stats/", 0), 0u) << path;
            if (child.contains("SceneName")) levels.push_back(child["SceneName"]);
            else if (child.contains("ObjectName")) buttons.push_back(child["ObjectName"]);
            else ADD_FAILURE() << child.dump();
        }
    std::sort(levels.begin(), levels.end());
    // Comparing the whole sorted list catches a level sent twice as well as one that is missing.
    EXPECT_EQ(levels, (std::vector<std::string>{"1_LevelNumber", "2_LevelNumber", "3_LevelNumber", "4_LevelNumber"}));
    // Every bonus autoplay fired was a press of its button, and each press left its record.
    std::map<std::string, int> used;
    // Lines without an event count as having an empty one. Units are added up per button over the
    // finished levels, so a bonus used once in level 2 and twice in level 3 needs three records.
    for (const auto& line : up.lines)
        if (line.value("event", "") == "level_end")
            for (const auto& [name, units] : line["bonuses"].items()) used[name] += units.get<int>();
    int fired = 0;
    for (const auto& [name, units] : used) {
        // More records than units are accepted, fewer are not.
        EXPECT_GE(std::count(buttons.begin(), buttons.end(), name), units) << name;
        fired += units;
    }
    // Without a bonus the loop above would check nothing and pass.
    EXPECT_GT(fired, 0) << "the run should fire at least one bonus";

    // The address stays the same and only the server goes away, so the second run tries to post
    // and fails, which is different from statistics being off.
    db.goDown();
    const test::GameRun down = test::runGameBinary(args + " --data-dir " + downDir.string());
    ASSERT_EQ(down.code, 0);
    // Whole event objects are kept, so the comparison covers each of their members. A member that
    // differs from run to run, such as a wall-clock time, would break it.
    auto levelEnds = [](const test::GameRun& run) {
        std::vector<nlohmann::json> ends;
        for (const auto& line : run.lines)
            if (line.value("event", "") == "level_end") ends.push_back(line);
        return ends;
    };
    EXPECT_EQ(levelEnds(down), levelEnds(up));
    // Two empty lists would also be equal, so the count proves that there was something to
    // compare.
    EXPECT_EQ(levelEnds(up).size(), 4u);
    std::filesystem::remove_all(upDir);
    std::filesystem::remove_all(downDir);
}

}  // namespace
}  // namespace cc
