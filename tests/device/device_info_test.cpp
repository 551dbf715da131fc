/*
 * Checks what the game learns about the device it runs on: the language from locale strings, the
 * screen size from text, and the DeviceInfo that holds these with memory, processors and density.
 * Most cases are table rows run in a loop, with SCOPED_TRACE naming the failing row. Parsers
 * report bad text by throwing std::invalid_argument that quotes it, and applyOverrides takes all
 * of its fields or none. The installed device is a process-wide pointer, so a test that sets it
 * must clear it before its DeviceInfo goes away.
 */
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/device/screen_size.h"
#include "platform/device/system_language.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cc {
namespace {

TEST(SystemLanguage, LocalesMapToLanguageNames) {
    // Three outcomes are kept apart: a known code gives its name, a well-formed but unlisted code
    // such as "xx_YY" gives "Unknown", and text that is no language code, such as "C", "12_34" or
    // "english", gives no value. Case, the separator, the encoding and the @ suffix do not matter.
    const struct {
        const char* locale;
        const char* language; // nullptr: the locale names no language
    } table[] = {
        {"ru_RU.UTF-8", "Russian"}, {"ru", "Russian"},       {"RU_ru", "Russian"},   {"ru-RU", "Russian"},
        {"en_US", "English"},       {"en_GB.UTF-8", "English"}, {"de_DE", "German"}, {"de_AT@euro", "German"},
        {"fr_CA.UTF-8", "French"},  {"es_MX", "Spanish"},    {"it_IT", "Italian"},   {"tr_TR.UTF-8", "Turkish"},
        {"uk_UA.UTF-8", "Ukrainian"}, {"ja_JP.UTF-8", "Japanese"}, {"be_BY", "Belarusian"},
        {"zh-Hans-CN", "Chinese"},  {"fil_PH", "Filipino"},  {"xx_YY", "Unknown"},   {"qqq", "Unknown"},
        {"", nullptr},              {"C", nullptr},          {"POSIX", nullptr},     {"C.UTF-8", nullptr},
        {"12_34", nullptr},         {"english", nullptr},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.locale);
        auto language = languageFromLocale(row.locale);
        if (row.language) {
            ASSERT_TRUE(language.has_value());
            EXPECT_EQ(*language, row.language);
        } else {
            // The streamed part runs only when the check fails, so the optional is read only when
            // it holds a value.
            EXPECT_FALSE(language.has_value()) << *language;
        }
    }
}

TEST(SystemLanguage, EnvironmentOrderThenPreferredLocalesThenEnglish) {
    // The first three strings are LC_ALL, LC_MESSAGES and LANG, and the first one not empty
    // decides. A "C" there does not pass on to the next variable but to the preferred list: the
    // fifth row gives Italian although LANG says ru_RU. In the list "C" is skipped, so {"C",
    // "es-ES"} gives Spanish. An unlisted code ends the search as "Unknown", even with "ru"
    // waiting in the list.
    const struct {
        const char* name;
        LocaleSources sources;
        const char* language;
    } table[] = {
        {"LC_ALL wins", {"ru_RU.UTF-8", "de_DE", "fr_FR", {"tr"}}, "Russian"},
        {"then LC_MESSAGES", {"", "de_DE", "fr_FR", {"tr"}}, "German"},
        {"then LANG", {"", "", "fr_FR.UTF-8", {"tr"}}, "French"},
        {"unknown language is not English", {"", "", "xx_XX", {"ru"}}, "Unknown"},
        {"C locale asks the system", {"C", "", "ru_RU", {"it-IT", "ru"}}, "Italian"},
        {"nothing set asks the system", {"", "", "", {"C", "es-ES"}}, "Spanish"},
        {"nothing at all is English", {"", "", "", {}}, "English"},
        {"only C is English", {"POSIX", "", "", {"C"}}, "English"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(resolveSystemLanguage(row.sources), row.language);
    }
}

TEST(SystemLanguage, CommandLineTakesCodesAndNames) {
    EXPECT_EQ(parseLanguage("ru"), "Russian");
    EXPECT_EQ(parseLanguage("EN"), "English");
    EXPECT_EQ(parseLanguage("de_DE.UTF-8"), "German");
    EXPECT_EQ(parseLanguage("Russian"), "Russian");
    EXPECT_EQ(parseLanguage("turkish"), "Turkish");
    EXPECT_EQ(parseLanguage("uk"), "Ukrainian");
    EXPECT_EQ(parseLanguage("Unknown"), "Unknown");
    // Stricter than languageFromLocale: "xx" is refused here instead of becoming "Unknown", though
    // the word "Unknown" itself is accepted above.
    for (const char* bad : {"", "xx", "Klingon", "r", "C"}) {
        SCOPED_TRACE(bad);
        try {
            parseLanguage(bad);
            // ADD_FAILURE records the failure without throwing or returning, so the remaining
            // inputs still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("'" + std::string(bad) + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(ScreenSize, ParsesWidthByHeight) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(parseScreenSize("1280x720"), (ScreenSize{1280, 720}));
    EXPECT_EQ(parseScreenSize("720X1280"), (ScreenSize{720, 1280}));
    EXPECT_EQ(parseScreenSize("1x1"), (ScreenSize{1, 1}));
    EXPECT_EQ(parseScreenSize("16384x16384"), (ScreenSize{16384, 16384}));
}

TEST(ScreenSize, RefusesBadInputNamingIt) {
    // The sides run from 1 to 16384, both included, so 0 and 16385 lie just outside. 99999999999
    // does not fit in 32 bits and must be refused, not wrapped. Signs, spaces and fractions are
    // refused even where a lenient number parser would take them.
    for (const char* bad : {"", "1280", "1280x", "x720", "1280x720x3", "-1280x720", "1280x-720", "0x720",
                            "1280x0", "16385x720", "99999999999x1", "12.5x720", " 1280x720", "1280 x 720",
                            "+1280x720", "axb", "1280*720"}) {
        SCOPED_TRACE(bad);
        try {
            parseScreenSize(bad);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            std::string message = e.what();
            // For the empty input this looks for a pair of quotes with nothing between them.
            EXPECT_NE(message.find("'" + std::string(bad) + "'"), std::string::npos) << message;
            EXPECT_NE(message.find("WIDTHxHEIGHT"), std::string::npos) << message;
        }
    }
}

TEST(DeviceInfo, DetectReportsPlausibleFactsWithoutVideo) {
    DeviceInfo info = DeviceInfo::detect();
    EXPECT_GT(info.systemMemoryMb(), 0);
    EXPECT_GE(info.processorCount(), 1);
    EXPECT_FALSE(info.deviceName().empty());
    EXPECT_FALSE(info.systemLanguage().empty());
    // Another test in the same process may have started SDL video, and then a real display may be
    // reported. The fallback values are expected only without it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        EXPECT_EQ(info.screenSize(), DeviceInfo::kDefaultScreen);
        EXPECT_EQ(info.dpi(), DeviceInfo::kFallbackDpi);
    }
    EXPECT_GT(info.dpi(), 0.0f);
    EXPECT_EQ(info.targetFrameRate(), 0);
}

TEST(DeviceInfo, OverridesReplaceOnlyWhatTheyName) {
    DeviceInfo info;
    info.setSystemMemoryMb(8000);
    info.setProcessorCount(8);
    info.setDeviceName("host");
    // Fields left out of the initializer stay unset, so the processor count and name set above
    // must survive.
    info.applyOverrides({.language = "ru", .memoryMb = 4800});
    EXPECT_EQ(info.systemLanguage(), "Russian");
    EXPECT_EQ(info.systemMemoryMb(), 4800);
    EXPECT_EQ(info.processorCount(), 8);
    EXPECT_EQ(info.deviceName(), "host");
    EXPECT_EQ(info.screenSize(), DeviceInfo::kDefaultScreen);

    // A second call adds to the first: the language from the earlier call is still Russian
    // afterwards.
    info.applyOverrides({.cpuCount = 2, .dpi = 326.0f, .screen = ScreenSize{750, 1334}});
    EXPECT_EQ(info.systemLanguage(), "Russian");
    EXPECT_EQ(info.processorCount(), 2);
    EXPECT_EQ(info.dpi(), 326.0f);
    EXPECT_EQ(info.screenWidth(), 750);
    EXPECT_EQ(info.screenHeight(), 1334);
    EXPECT_EQ(info.orientation(), ScreenOrientation::Portrait);
}

TEST(DeviceInfo, BadOverrideChangesNothing) {
    // Each row but the screen and language ones is easy to read: one bad field beside a good "ru".
    // The language row turns this round, with a good memory size of 100 beside the bad name. The
    // good field must not get through either, so the values have to be checked before the first is
    // stored. NaN has its own row because it compares false with everything, and a plain "dpi <=
    // 0" test would let it pass.
    const struct {
        const char* name;
        DeviceOverrides overrides;
        const char* mentions;
    } table[] = {
        {"language", {.language = "Klingon", .memoryMb = 100}, "Klingon"},
        {"memory", {.language = "ru", .memoryMb = 0}, "memory"},
        {"cpus", {.language = "ru", .cpuCount = -2}, "processor"},
        {"dpi zero", {.language = "ru", .dpi = 0.0f}, "dpi"},
        {"dpi nan", {.language = "ru", .dpi = std::numeric_limits<float>::quiet_NaN()}, "dpi"},
        {"screen", {.language = "ru", .screen = ScreenSize{0, 720}}, "screen"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        DeviceInfo info;
        info.setSystemMemoryMb(3000);
        try {
            info.applyOverrides(row.overrides);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(row.mentions), std::string::npos) << e.what();
        }
        // The starting values: English, the 3000 set above, and the defaults. A language of
        // Russian or a memory of 100 here would mean a half-applied override.
        EXPECT_EQ(info.systemLanguage(), "English");
        EXPECT_EQ(info.systemMemoryMb(), 3000);
        EXPECT_EQ(info.dpi(), DeviceInfo::kFallbackDpi);
        EXPECT_EQ(info.screenSize(), DeviceInfo::kDefaultScreen);
    }
}

TEST(DeviceInfo, DensityFallsBackWhenThePlatformReportsNone) {
    const struct {
        float reported;
        float expected;
    } table[] = {
        {0.0f, 96.0f},
        {-1.0f, 96.0f},
        {std::numeric_limits<float>::quiet_NaN(), 96.0f},
        {std::numeric_limits<float>::infinity(), 96.0f},
        {401.5f, 401.5f},
        {1.0f, 1.0f},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.reported);
        DeviceInfo info;
        info.setDpi(row.reported);
        EXPECT_EQ(info.dpi(), row.expected);
    }
}

// A window learns the display's density once it is on it; --dpi keeps the one asked for.
TEST(DeviceInfo, TheDisplaysDensityDoesNotReplaceAnOverride) {
    DeviceInfo asked;
    asked.applyOverrides({.dpi = 200.0f});
    asked.reportDisplayDpi(96.0f);
    EXPECT_EQ(asked.dpi(), 200.0f);
    DeviceInfo plain;
    plain.reportDisplayDpi(141.0f);
    EXPECT_EQ(plain.dpi(), 141.0f);
}

TEST(DeviceInfo, OrientationFollowsTheScreenShape) {
    DeviceInfo info;
    info.setScreenSize({1080, 1920});
    EXPECT_EQ(info.orientation(), ScreenOrientation::Portrait);
    info.setScreenSize({1920, 1080});
    EXPECT_EQ(info.orientation(), ScreenOrientation::LandscapeLeft);
    // A square counts as landscape; portrait needs a height greater than the width.
    info.setScreenSize({1000, 1000});
    EXPECT_EQ(info.orientation(), ScreenOrientation::LandscapeLeft);
}

TEST(DeviceInfo, RequestsAreStored) {
    DeviceInfo info;
    info.setTargetFrameRate(100);
    EXPECT_EQ(info.targetFrameRate(), 100);
    // A negative rate is stored as 0, the same value a freshly detected device reports.
    info.setTargetFrameRate(-1);
    EXPECT_EQ(info.targetFrameRate(), 0);
    EXPECT_EQ(info.requestedOrientation(), OrientationRequest::AutoRotation);
    info.setRequestedOrientation(OrientationRequest::Portrait);
    EXPECT_EQ(info.requestedOrientation(), OrientationRequest::Portrait);
}

TEST(DeviceInfo, CurrentDeviceIsWhatWasInstalled) {
    // The pointer is shared by the whole process, so it is cleared first rather than assumed
    // empty.
    setCurrentDevice(nullptr);
    EXPECT_THROW(device(), std::logic_error);
    DeviceInfo info;
    info.setSystemMemoryMb(4801);
    setCurrentDevice(&info);
    EXPECT_EQ(device().systemMemoryMb(), 4801);
    // The same address comes back, so the caller's object is used and not a copy, and it must
    // outlive its installation.
    EXPECT_EQ(currentDevice(), &info);
    // info is a local, and the pointer would dangle once the test returns.
    setCurrentDevice(nullptr);
}

} // namespace
} // namespace cc
