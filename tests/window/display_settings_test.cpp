#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/prefs/prefs_store.h"
#include "platform/render/render_system.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/window/display_settings.h"
#include "platform/window/game_window.h"
#include "platform/window/windowed_run.h"
#include "support/harness.h"

namespace cc::test {
namespace {

using namespace displayKeys;

// Each case stores a single key and compares the whole settings object, so it also proves that a
// bad value leaves the other fields at their defaults.
TEST(DisplaySettings, OutOfRangeValuesFallBackOneByOne) {
    struct Case {
        const char* key;
        int value;
        DisplaySettings expected;
    };
    DisplaySettings defaults;
    // Copies the defaults before changing them, so no case sees another's change.
    auto with = [&](auto change) {
        DisplaySettings s = defaults;
        change(s);
        return s;
    };
    // Zero is not bad for every key: a width of 0 falls back, but 0 for vsync or the shadow map
    // size is a real choice. A case with an accepted value proves something only while that value
    // differs from the default.
    const Case cases[] = {
        {kWindowWidth, 0, defaults},
        {kWindowWidth, 1600, with([](DisplaySettings& s) { s.windowWidth = 1600; })},
        {kWindowHeight, 100000, defaults},
        {kFullscreen, 5, defaults},
        {kFullscreen, 1, with([](DisplaySettings& s) { s.fullscreen = true; })},
        {kVsync, 0, with([](DisplaySettings& s) { s.vsync = false; })},
        {kFrameRateCap, 77, defaults},
        {kFrameRateCap, 30, with([](DisplaySettings& s) { s.frameRateCap = 30; })},
        {kShadowMapSize, 777, defaults},
        {kShadowMapSize, 0, with([](DisplaySettings& s) { s.shadowMapSize = 0; })},
        // One half of a position is no position.
        {kWindowX, 40, defaults},
    };
    for (const Case& c : cases) {
        auto store = PrefsStore::openInMemory();
        store->setInt(c.key, c.value);
        EXPECT_EQ(DisplaySettings::load(*store), c.expected) << c.key << " = " << c.value;
    }
    // Too large, too small and negative all give 0; a scale of 9 is not clamped to the nearest
    // allowed one.
    for (float scale : {9.0f, 0.1f, -1.0f}) {
        auto store = PrefsStore::openInMemory();
        store->setFloat(kUiScale, scale);
        EXPECT_EQ(DisplaySettings::load(*store).uiScale, 0.0f) << scale;
    }
}

// The quality levels are stored as their shadow map's side, so a store from before keeps its choice.
TEST(DisplaySettings, EachStoredShadowSideIsAQualityLevel) {
    const std::pair<int, RenderQuality> cases[] = {{0, RenderQuality::Low},
                                                   {1024, RenderQuality::Medium},
                                                   {2048, RenderQuality::High},
                                                   {4096, RenderQuality::Ultra}};
    for (const auto& [side, quality] : cases) {
        auto store = PrefsStore::openInMemory();
        store->setInt(kShadowMapSize, side);
        EXPECT_EQ(DisplaySettings::load(*store).quality(), quality) << side;
    }
    EXPECT_EQ(DisplaySettings{}.quality(), RenderQuality::High);
}

TEST(DisplaySettings, SavedSettingsLoadBackAndAPositionCanBeForgotten) {
    auto store = PrefsStore::openInMemory();
    DisplaySettings s;
    s.windowWidth = 1000;
    s.windowHeight = 640;
    // A negative x is a valid place, on a monitor left of the main one, so it must not be taken
    // for a missing position.
    s.windowPosition = glm::ivec2(-1500, 30);
    s.fullscreen = true;
    s.vsync = false;
    s.frameRateCap = 144;
    s.shadowMapSize = 4096;
    s.uiScale = 1.25f;
    s.save(*store);
    EXPECT_EQ(DisplaySettings::load(*store), s);
    // Saving without a position has to remove the keys of the earlier save. If it only skipped
    // them, the load below would bring back (-1500, 30).
    s.windowPosition.reset();
    s.save(*store);
    EXPECT_FALSE(store->hasKey(kWindowX));
    EXPECT_EQ(DisplaySettings::load(*store), s);
}

TEST(DisplaySettings, AWindowOnNoDisplayComesBackOntoTheFirst) {
    const DisplayBounds main{0, 0, 1920, 1080}, left{-1280, 0, 1280, 1024};
    struct Case {
        const char* what;
        WindowPlacement wanted;
        std::vector<DisplayBounds> displays;
        WindowPlacement expected;
    };
    // A window that comes back is centred on the first display: 800x600 on 1920x1080 gives x =
    // (1920 - 800) / 2 = 560 and y = (1080 - 600) / 2 = 240. At x = 1800 it stays, with 120 pixels
    // of its top edge in view. At y = -300 it moves although 420 rows would still show, because
    // the top edge is out of reach. A window too large is first cut to the display's size, which
    // leaves it at (0, 0).
    const Case cases[] = {
        {"on the main display", {{100, 80}, {1280, 720}}, {main}, {{100, 80}, {1280, 720}}},
        {"partly off but its top edge reachable", {{1800, 500}, {1280, 720}}, {main}, {{1800, 500}, {1280, 720}}},
        {"on the left monitor", {{-1200, 100}, {800, 600}}, {main, left}, {{-1200, 100}, {800, 600}}},
        {"the left monitor is gone", {{-1200, 100}, {800, 600}}, {main}, {{560, 240}, {800, 600}}},
        {"far beyond every display", {{20000, 20000}, {1280, 720}}, {main, left}, {{320, 180}, {1280, 720}}},
        {"its top edge above the display", {{100, -300}, {1280, 720}}, {main}, {{320, 180}, {1280, 720}}},
        {"larger than the display it comes back to", {{5000, 0}, {2560, 1440}}, {main}, {{0, 0}, {1920, 1080}}},
        {"no display known", {{5000, 0}, {800, 600}}, {}, {{5000, 0}, {800, 600}}},
    };
    for (const Case& c : cases) {
        const WindowPlacement got = placeOnDisplays(c.wanted, c.displays);
        EXPECT_EQ(got.position, c.expected.position) << c.what;
        EXPECT_EQ(got.size, c.expected.size) << c.what;
    }
}

// The main menu's settings, pressed as a player would; the next start opens with them.
// A window manager puts a new window's frame where it asks to be; the point stored at the end
// must bring the window back to the same place, start after start.
TEST(DisplaySettings, TheStoredPlaceDoesNotCreepUnderATitleBar) {
    const int top = 24, left = 2;
    glm::ivec2 asked{300, 200};
    for (int start = 0; start < 5; ++start) {
        const glm::ivec2 client = asked + glm::ivec2(left, top);  // what the window reports
        asked = frameOrigin(client, top, left);
    }
    EXPECT_EQ(asked, glm::ivec2(300, 200));
    // Without decorations (offscreen, fullscreen desktops) the two are the same.
    EXPECT_EQ(frameOrigin({40, 50}, 0, 0), glm::ivec2(40, 50));
}

// F11 changes the mode and the store behind the open panel's back; its switch follows.
TEST(DisplaySettings, TheFullscreenSwitchFollowsTheStoreWhileThePanelIsOpen) {
    Harness h(gameAssets());
    h.load("MainMenu");
    h.step();
    h.tap(std::string("Canvas/SettingsButton"));
    const Toggle& fullscreen = *h.obj("Canvas/Settings/Panel/FullscreenToggle").getComponent<Toggle>();
    for (bool on : {true, false}) {
        DisplaySettings s = DisplaySettings::load(h.prefs());
        s.fullscreen = on;
        s.save(h.prefs());  // as the windowed run does on F11
        h.step();
        EXPECT_EQ(fullscreen.isOn, on);
    }
}

TEST(DisplaySettings, TheMenuPanelStoresEachChoiceAndTheNextStartOpensWithIt) {
    Harness h(gameAssets());
    h.load("MainMenu");
    h.step();
    const std::string panel = "Canvas/Settings/Panel";
    h.tap(std::string("Canvas/SettingsButton"));
    h.tap(panel + "/FullscreenToggle");
    h.tap(panel + "/VsyncToggle");  // on by default
    h.tap(panel + "/FrameRateButton");
    h.tap(panel + "/FrameRateButton");
    h.tap(panel + "/ShadowButton");
    h.tap(panel + "/UiScaleButton");
    EXPECT_EQ(h.obj(panel + "/ShadowButton/Label").getComponent<Text>()->text, "Quality: ultra");
    EXPECT_EQ(h.obj(panel + "/FrameRateButton/Label").getComponent<Text>()->text, "Frame rate: 60");
    EXPECT_EQ(h.obj(panel + "/UiScaleButton/Label").getComponent<Text>()->text, "UI size: 80%");

    // The next start: what the store holds is what the window opens with.
    const DisplaySettings next = DisplaySettings::load(h.prefs());
    EXPECT_TRUE(next.fullscreen);
    EXPECT_FALSE(next.vsync);
    EXPECT_EQ(next.frameRateCap, 60);
    EXPECT_EQ(next.shadowMapSize, 4096);
    EXPECT_FLOAT_EQ(next.uiScale, 0.8f);
    const WindowSettings window = startWindowSettings(next, WindowedRunOptions{}, &h.device());
    EXPECT_TRUE(window.fullscreen);
    EXPECT_FALSE(window.vsync);
    EXPECT_EQ(window.width, 1280);
    // A screenshot is the same picture whatever the player's window: never fullscreen.
    WindowedRunOptions shot;
    shot.screenshot = "x.png";
    EXPECT_FALSE(startWindowSettings(next, shot, &h.device()).fullscreen);

    // Opened again, the panel shows what is stored.
    h.load("MainMenu");
    h.step();
    h.tap(std::string("Canvas/SettingsButton"));
    EXPECT_EQ(h.obj(panel + "/ShadowButton/Label").getComponent<Text>()->text, "Quality: ultra");
    EXPECT_TRUE(h.obj(panel + "/FullscreenToggle").getComponent<Toggle>()->isOn);
    EXPECT_FALSE(h.obj(panel + "/VsyncToggle").getComponent<Toggle>()->isOn);
}

// A real run in a window (SDL's offscreen driver): it opens with the stored size, brings a
// window whose monitor is gone back onto a display, and stores where it was for the next start.
TEST(DisplaySettings, AWindowedRunOpensWithTheStoredSizeAndStoresItsPlace) {
    // The last argument 0 keeps a driver already set in the environment. SDL reads the variable
    // when its video starts, so it has to be set before the run.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Harness h(gameAssets());
    h.prefs().setInt(kWindowWidth, 640);
    h.prefs().setInt(kWindowHeight, 400);
    // Both halves are stored, since a lone x would be dropped on load and the run would have no
    // lost window to bring back.
    h.prefs().setInt(kWindowX, 20000);
    h.prefs().setInt(kWindowY, 20000);
    // Read again after the run, to show that storing the window's place keeps the other settings.
    h.prefs().setInt(kShadowMapSize, 1024);
    h.load("MainMenu");
    WindowedRunOptions run;
    run.frames = 3;
    ASSERT_EQ(runWindowed(h.engine(), run), 0);
    EXPECT_EQ(h.device().screenWidth(), 640);
    EXPECT_EQ(h.device().screenHeight(), 400);
    const DisplaySettings after = DisplaySettings::load(h.prefs());
    EXPECT_EQ(after.windowWidth, 640);
    EXPECT_EQ(after.windowHeight, 400);
    EXPECT_EQ(after.shadowMapSize, 1024);
    // Stops the test here if no position was stored, because the lines below dereference the
    // optional.
    ASSERT_TRUE(after.windowPosition.has_value());
    // Only a bound is checked, as the exact place depends on the display the video driver reports.
    EXPECT_LT(after.windowPosition->x, 20000);
    EXPECT_LT(after.windowPosition->y, 20000);
}

}  // namespace
}  // namespace cc::test
