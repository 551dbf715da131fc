// The game's font as the desktop finds it, and the package's path when fontconfig cannot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "platform/ui/font_lookup.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

// Only the file name is compared on a hit, since the folder fonts live in differs between systems.
// A null `file` marks a family for which the fallback path must come back unchanged.
TEST(FontLookup, FindsTheFamilyAndFallsBackWithoutIt) {
    const struct {
        const char* family;
        bool bold;
        const char* file;  // the file name found; nullptr: the fallback
    } cases[] = {
        {"DejaVu Sans", false, "DejaVuSans.ttf"},
        {"DejaVu Sans", true, "DejaVuSans-Bold.ttf"},
        {"Comfortaa", true, "Comfortaa-Bold.ttf"},  // the titles' face
        {"No Such Family Anywhere", false, nullptr},  // fontconfig would offer a substitute
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const std::string found = findFontFile(c.family, c.bold, "/fallback.ttf");
        if (!c.file) {
            EXPECT_EQ(found, "/fallback.ttf");
            continue;
        }
        EXPECT_EQ(fs::path(found).filename(), c.file);
        EXPECT_TRUE(fs::is_regular_file(found)) << found;
    }
}

TEST(FontLookup, AConfigurationWithoutFontsGivesTheFallback) {
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    const fs::path conf = fs::temp_directory_path() / ("cc-fonts-" + std::to_string(getpid()) + ".conf");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // lookup reads it.
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n";
    std::optional<std::string> previous;
    // Copied into a string because the setenv below may invalidate the pointer getenv returned. An
    // empty optional means the variable was unset, which is restored differently from a set one.
    if (const char* old = std::getenv("FONTCONFIG_FILE")) previous = old;
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    const std::string found = findFontFile("DejaVu Sans", false, "/fallback.ttf");
    if (previous) setenv("FONTCONFIG_FILE", previous->c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
    fs::remove(conf);
    EXPECT_EQ(found, "/fallback.ttf");
}

}  // namespace
}  // namespace cc::test
