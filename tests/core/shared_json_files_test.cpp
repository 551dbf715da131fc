// Template files are parsed once in the process: a second engine takes the kept document, a file
// changed on disk is read again, and a file that failed to parse is not kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_library.h"
#include "platform/core/shared_json_files.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

// A global outlives each test, so SetUp sets it back to zero before the counts are compared.
int parses = 0;
// Passed to sharedJsonFile as its parser. The count goes up before the parse, so a parse that
// throws is counted too, which ABrokenFileIsNotKept needs.
nlohmann::json countingParse(const std::string& path) {
    ++parses;
    return parseJsonFile(path);
}

class SharedJsonFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        // Tests within one process share the path, so TearDown must empty it.
        dir = fs::temp_directory_path() / ("cc-shared-json-" + std::to_string(getpid()));
        fs::create_directories(dir / "templates");
        parses = 0;
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file) << text;
    }
    std::string path(const std::string& file) const { return (dir / file).string(); }
    std::string rootName(Engine& e, const std::string& templ) { return e.scenes().buildTemplate(templ)->name(); }
    fs::path dir;
};

TEST_F(SharedJsonFiles, AFileIsParsedOnceUntilItChangesOnDisk) {
    write("a.json", R"({"n": 1})");
    const auto first = sharedJsonFile(path("a.json"), countingParse);
    const auto again = sharedJsonFile(path("a.json"), countingParse);
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ((*again)["n"], 1);

    // Nine bytes instead of eight, so the change shows even if both writes get the same timestamp.
    write("a.json", R"({"n": 22})");  // another size
    const auto changed = sharedJsonFile(path("a.json"), countingParse);
    EXPECT_EQ(parses, 2);
    EXPECT_EQ((*changed)["n"], 22);
    EXPECT_EQ((*first)["n"], 1) << "a document already handed out stays as it was";

    write("a.json", R"({"n": 33})");  // the same size, written later
    // The text is again nine bytes long, so only the time can give the change away. Moving it two
    // seconds on makes the difference visible on file systems with coarse timestamps.
    fs::last_write_time(path("a.json"), fs::last_write_time(path("a.json")) + std::chrono::seconds(2));
    EXPECT_EQ((*sharedJsonFile(path("a.json"), countingParse))["n"], 33);
    EXPECT_EQ(parses, 3);
}

TEST_F(SharedJsonFiles, ABrokenFileIsNotKept) {
    write("b.json", R"({"n": )");
    EXPECT_THROW(sharedJsonFile(path("b.json"), countingParse), SceneError);
    EXPECT_THROW(sharedJsonFile(path("b.json"), countingParse), SceneError);
    // Two parses for two throws: the second call ran the parser again and did not repeat a
    // remembered failure.
    EXPECT_EQ(parses, 2);
}

TEST_F(SharedJsonFiles, ASecondEngineSeesATemplateEditedBetweenThem) {
    write("templates/Crate.json", R"({"object": {"name": "Crate"}})");
    EngineOptions options;
    options.assetDir = dir.string();
    options.createDefaultSystems = false;
    {
        Engine first(options);
        EXPECT_EQ(rootName(first, "Crate"), "Crate");
    }
    // The new name makes the file three bytes longer, so the second engine's lookup does not
    // depend on the clock.
    write("templates/Crate.json", R"({"object": {"name": "BigCrate"}})");
    Engine second(options);
    EXPECT_EQ(rootName(second, "Crate"), "BigCrate");
}

}  // namespace
}  // namespace cc::test
