#include "platform/window/windowed_run.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/core/engine.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/render/picture.h"
#include "platform/render/render_server.h"
#include "platform/render/render_system.h"
#include "platform/window/game_window.h"

namespace cc {

namespace {

constexpr double kFixedFrame = 0.01;
constexpr double kLongestFrame = 0.1;  // a stall (debugger, window drag) does not jump the game ahead

// Mouse is touch 0; fingers get 1, 2, ... while they are down.
class TouchIds {
public:
    int idFor(long long pointer) {
        if (pointer < 0) return 0;
        auto it = ids_.find(pointer);
        if (it != ids_.end()) return it->second;
        int next = 1;
        while (std::any_of(ids_.begin(), ids_.end(), [next](const auto& entry) { return entry.second == next; }))
            ++next;
        ids_[pointer] = next;
        return next;
    }
    void release(long long pointer) { ids_.erase(pointer); }
    void clear() { ids_.clear(); }

private:
    std::map<long long, int> ids_;
};

void feedInput(Engine& engine, const WindowEvents& events, TouchIds& ids) {
    Input& input = engine.input();
    for (const PointerEvent& p : events.pointers) {
        switch (p.phase) {
            case PointerEvent::Phase::Down:
                input.pressTouch(ids.idFor(p.id), p.position);
                break;
            case PointerEvent::Phase::Move:
                input.moveTouch(ids.idFor(p.id), p.position);
                break;
            case PointerEvent::Phase::Up:
                input.releaseTouch(ids.idFor(p.id), p.position);
                ids.release(p.id);
                break;
            case PointerEvent::Phase::Cancel:
                input.cancelTouches();
                ids.clear();
                break;
        }
    }
    for (int i = 0; i < events.backPresses; ++i) input.pressBack();
}

}  // namespace

int runWindowed(Engine& engine, const WindowedRunOptions& options) {
    const bool screenshot = !options.screenshot.empty();
    if (screenshot) {
        if (const std::string problem = pictureTargetProblem(options.screenshot); !problem.empty()) {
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
    GameWindow window;
    WindowSettings settings;
    settings.title = options.title;
    DeviceInfo* device = currentDevice();
    settings.width = options.width > 0 ? options.width : device ? device->screenWidth() : 1280;
    settings.height = options.height > 0 ? options.height : device ? device->screenHeight() : 720;
    settings.vsync = options.vsync && !screenshot;
    settings.fullscreen = options.fullscreen && !screenshot;
    settings.hidden = screenshot;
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
    // Density is known once the window is on a display (the offscreen driver reports none).
    float dpi = 0.0f;
    if (device && window.displayDpi(dpi) && dpi > 0.0f) device->setDpi(dpi);
    renderer->attachServer(server);

    TouchIds touchIds;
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
        feedInput(engine, events, touchIds);
        // No request means the display's rate; without vsync that is taken as 60.
        const int wanted = device && device->targetFrameRate() > 0 ? device->targetFrameRate() : 60;
        if (wanted != window.targetFrameRate()) window.setTargetFrameRate(wanted);

        const Uint64 now = SDL_GetPerformanceCounter();
        double delta = static_cast<double>(now - last) / SDL_GetPerformanceFrequency();
        last = now;
        if (screenshot || frame == 0) delta = kFixedFrame;
        if (options.beforeFrame) options.beforeFrame();
        engine.iterate(std::min(delta, kLongestFrame));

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
    renderer->attachServer(nullptr);
    server.reset();
    window.close();
    return exitCode;
}

}  // namespace cc
