#pragma once
// One hidden window with a GL context and a render server for every drawing benchmark of the run,
// on SDL's offscreen driver unless a display is set. Benchmarks skip (with the reason) when the
// machine has no GL to give.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/render/render_server.h"
#include "platform/window/game_window.h"

namespace cc::bench {

struct OffscreenGl {
    GameWindow window;
    std::shared_ptr<RenderServer> server;
    bool ready = false;

    OffscreenGl() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;  // the game's own window size
        settings.hidden = true;
        settings.vsync = false;
        if (!window.open(settings)) return;
        server = std::make_shared<RenderServer>();
        if (!server->initialise()) return;
        server->setScreenSize(window.drawableWidth(), window.drawableHeight());
        ready = true;
    }
    float aspect() const { return float(window.drawableWidth()) / float(window.drawableHeight()); }
};

inline OffscreenGl& offscreenGl() {
    static OffscreenGl gl;
    return gl;
}

// True when drawing can be measured; otherwise the benchmark is marked skipped with the reason.
inline bool haveGl(benchmark::State& state) {
    if (offscreenGl().ready) return true;
    state.SkipWithError("skipped: no offscreen GL context on this machine");
    return false;
}

}  // namespace cc::bench
