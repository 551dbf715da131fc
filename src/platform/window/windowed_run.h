#pragma once
// The game's loop in a window: platform events into the engine's input, one engine frame,
// then the picture is shown. The current device's screen size follows the window, and its
// target frame rate paces the frames when vsync is off. With a screenshot file it runs on SDL's offscreen driver when
// no display is set, steps a fixed 0.01 s a frame, and writes the last frame as a PNG.
#include <functional>
#include <optional>
#include <string>

#include "platform/window/game_window.h"

namespace cc {

class DeviceInfo;
class Engine;
struct DisplaySettings;

struct WindowedRunOptions {
    std::optional<int> frames;      // stop after this many frames
    std::optional<double> seconds;  // stop after this much game time
    std::string screenshot;         // PNG of the last frame; implies a hidden window
    // 0: the size the store kept from the last run; for a screenshot the device's screen size
    // (the --screen override, else 1280x720).
    int width = 0;
    int height = 0;
    bool vsync = true;
    bool fullscreen = false;
    std::string title = "Chroma Cannon";
    // Called before each engine frame, after the window's input is in (autoplay feeds its own here).
    std::function<void()> beforeFrame;
    // Asked after each engine frame: true ends the run (that frame is the screenshot's).
    std::function<bool()> finished;
};

// The window a run opens: the size asked for, else (screenshots) the device's screen, else
// the size, place and mode the store kept from the last run. Screenshots are hidden, windowed
// and free of vsync.
WindowSettings startWindowSettings(const DisplaySettings& display, const WindowedRunOptions& options,
                                   const DeviceInfo* device);

// Returns the process exit code: 0 on success, 3 when no window or GL could be had,
// 4 when the screenshot could not be written (a path that exists and is not a regular file, or
// whose folder is missing, is refused before the first frame).
int runWindowed(Engine& engine, const WindowedRunOptions& options);

}  // namespace cc
