#include "platform/window/windowed_run.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/asset_location.h"
#include "platform/core/engine.h"
#include "platform/core/side_file.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/picture.h"
#include "platform/render/render_server.h"
#include "platform/render/render_system.h"
#include "platform/services/picture_gallery.h"
#include "platform/ui/ui_system.h"
#include "platform/window/display_settings.h"
#include "platform/window/game_window.h"
#include "platform/window/window_input.h"

namespace cc {

namespace {

constexpr double kFixedFrame = 0.01;
constexpr double kLongestFrame = 0.1;  // a stall (debugger, window drag) does not jump the game ahead

// The choices the player can change while the game runs (the settings panel writes them to
// the store), applied where they differ from what holds now; size and place are only read at
// the start.
void applyLiveSettings(const DisplaySettings& now, const DisplaySettings& wanted, GameWindow& window,
                       RenderServer& server) {
    if (wanted.fullscreen != now.fullscreen) window.setFullscreen(wanted.fullscreen);
    if (wanted.vsync != now.vsync) window.setVsync(wanted.vsync);
    window.setCapped(wanted.frameRateCap > 0);
    server.setShadowMapSize(wanted.shadowMapSize);
    server.setQuality(wanted.quality());
}

bool sameLiveSettings(const DisplaySettings& a, const DisplaySettings& b) {
    return a.fullscreen == b.fullscreen && a.vsync == b.vsync && a.frameRateCap == b.frameRateCap &&
           a.shadowMapSize == b.shadowMapSize && a.uiScale == b.uiScale;
}

}  // namespace

WindowSettings startWindowSettings(const DisplaySettings& display, const WindowedRunOptions& options,
                                   const DeviceInfo* device) {
    const bool screenshot = !options.screenshot.empty();
    WindowSettings settings;
    settings.title = options.title;
    settings.iconFile = windowIconFile();
    if (options.width > 0 && options.height > 0) {
        settings.width = options.width;
        settings.height = options.height;
    } else if (screenshot) {
        settings.width = device ? device->screenWidth() : DeviceInfo::kDefaultScreen.width;
        settings.height = device ? device->screenHeight() : DeviceInfo::kDefaultScreen.height;
    } else {
        settings.width = display.windowWidth;
        settings.height = display.windowHeight;
        settings.position = display.windowPosition;
    }
    settings.vsync = display.vsync && options.vsync && !screenshot;
    settings.fullscreen = (display.fullscreen || options.fullscreen) && !screenshot;
    settings.hidden = screenshot;
    return settings;
}

int runWindowed(Engine& engine, const WindowedRunOptions& options) {
    const bool screenshot = !options.screenshot.empty();
    if (screenshot) {
        if (const std::string problem = fileTargetProblem(options.screenshot); !problem.empty()) {
            std::fprintf(stderr, "chromacannon: cannot write screenshot: %s\n", problem.c_str());
            return 4;
        }
    }
    // Screenshots need no display: SDL's offscreen driver gives a GL context through EGL.
    if (screenshot && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);

    RenderSystem* renderer = engine.system<RenderSystem>();
    if (!renderer) {
        std::fprintf(stderr, "chromacannon: the engine has no renderer\n");
        return 3;
    }
    // A screenshot is the same picture whatever the player's window was; the look (shadows,
    // UI scale) still follows the store.
    PrefsStore* store = currentPrefs();
    DisplaySettings display = store ? DisplaySettings::load(*store) : DisplaySettings{};
    DeviceInfo* device = currentDevice();
    GameWindow window;
    const WindowSettings settings = startWindowSettings(display, options, device);
    display.vsync = settings.vsync;
    display.fullscreen = settings.fullscreen;
    if (!window.open(settings)) {
        std::fprintf(stderr, "chromacannon: cannot open a window with OpenGL 3.3: %s\n", SDL_GetError());
        return 3;
    }
    auto server = std::make_shared<RenderServer>();
    if (!server->initialise()) {
        std::fprintf(stderr, "chromacannon: the renderer cannot start on this OpenGL\n");
        return 3;
    }
    auto syncScreen = [&] {
        renderer->setScreenSize(window.drawableWidth(), window.drawableHeight());
        if (device) device->setScreenSize({window.drawableWidth(), window.drawableHeight()});
    };
    syncScreen();
    // Density is known once the window is on a display (the offscreen driver reports none);
    // --dpi stays as asked.
    float dpi = 0.0f;
    if (device && window.displayDpi(dpi) && dpi > 0.0f) device->reportDisplayDpi(dpi);
    renderer->attachServer(server);
    UiSystem* ui = engine.system<UiSystem>();
    // The window opened with its mode and vsync; the rest is set here.
    applyLiveSettings(display, display, window, *server);
    // Out-of-range values found at the start are written back corrected, so the store and the
    // window agree from here on.
    if (store && !screenshot) display.save(*store);

    WindowInput input;
    int exitCode = 0;
    const double start = engine.time().realTime;
    Uint64 last = SDL_GetPerformanceCounter();
    // A screenshot without a length, or an end of its own, is of the first frame.
    const std::optional<int> frames = screenshot && !options.frames && !options.seconds && !options.finished
                                          ? std::optional<int>(1)
                                          : options.frames;
    for (int frame = 0;; ++frame) {
        if (frames && frame >= *frames) break;
        if (options.seconds && engine.time().realTime - start >= *options.seconds) break;
        if (engine.quitRequested()) break;

        const WindowEvents events = window.pollEvents();
        if (events.quitRequested) break;
        if (events.resized || window.drawableWidth() != renderer->screenWidth() ||
            window.drawableHeight() != renderer->screenHeight())
            syncScreen();
        if (events.pauseChanged) engine.dispatchAppPause(*events.pauseChanged);
        // A picture dropped on the window is picked, as in the gallery.
        if (PictureGallery* gallery = currentPictureGallery())
            for (const std::string& file : events.droppedFiles) gallery->drop(file);
        if (store && !screenshot) {
            if (events.fullscreenToggled) {
                display.fullscreen = window.fullscreen();
                display.save(*store);
            }
            // The settings panel writes the store; the window follows it at once.
            const DisplaySettings wanted = DisplaySettings::load(*store);
            if (!sameLiveSettings(wanted, display)) {
                applyLiveSettings(display, wanted, window, *server);
                display.fullscreen = wanted.fullscreen;
                display.vsync = wanted.vsync;
                display.frameRateCap = wanted.frameRateCap;
                display.shadowMapSize = wanted.shadowMapSize;
                display.uiScale = wanted.uiScale;
            }
        }
        if (ui) ui->setUiScale(display.effectiveUiScale(window.pixelDensity()), window.pixelDensity());
        // No request means the display's rate; without vsync that is taken as 60. The player's
        // cap lowers it further.
        int wantedRate = device && device->targetFrameRate() > 0 ? device->targetFrameRate() : 60;
        if (display.frameRateCap > 0) wantedRate = std::min(wantedRate, display.frameRateCap);
        if (wantedRate != window.targetFrameRate()) window.setTargetFrameRate(wantedRate);

        const Uint64 now = SDL_GetPerformanceCounter();
        double delta = static_cast<double>(now - last) / SDL_GetPerformanceFrequency();
        last = now;
        if (screenshot || frame == 0) delta = kFixedFrame;
        delta = std::min(delta, kLongestFrame);
        input.feed(engine, events, delta);
        if (options.beforeFrame) options.beforeFrame();
        engine.iterate(delta);

        const bool ended = options.finished && options.finished();
        const bool lastFrame = (frames && frame + 1 >= *frames) ||
                               (options.seconds && engine.time().realTime - start >= *options.seconds) ||
                               engine.quitRequested() || ended;
        if (screenshot && lastFrame) {
            // Rendering was the last step of the frame; the back buffer holds the finished picture.
            const Picture shot = server->readScreen(3);
            std::string why;
            if (!savePng(shot, options.screenshot, &why)) {
                std::fprintf(stderr, "chromacannon: cannot write screenshot: %s\n", why.c_str());
                exitCode = 4;
            } else {
                spdlog::info("Window: screenshot {}x{} written to {}", shot.width, shot.height, options.screenshot);
            }
        }
        window.present();
        if (ended) break;
        // A minimised window shows nothing and its swap may not wait: do not spin.
        if (window.minimised() && !screenshot) SDL_Delay(30);
    }
    if (store && !screenshot) {
        // The next start opens where this one was left, in the size it had out of fullscreen.
        const WindowPlacement& place = window.windowedPlacement();
        display.windowWidth = std::clamp(place.size.x, DisplaySettings::kMinWindowSide, DisplaySettings::kMaxWindowSide);
        display.windowHeight = std::clamp(place.size.y, DisplaySettings::kMinWindowSide, DisplaySettings::kMaxWindowSide);
        display.windowPosition = place.position;
        display.fullscreen = window.fullscreen();
        display.save(*store);
    }
    renderer->attachServer(nullptr);
    server.reset();
    window.close();
    return exitCode;
}

}  // namespace cc
