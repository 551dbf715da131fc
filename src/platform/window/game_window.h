#pragma once
// The game's window with its GL context, on SDL2. Works with SDL's offscreen video driver
// (SDL_VIDEODRIVER=offscreen, EGL on Mesa) so screenshots need no display.
#include <string>

#include "platform/device/device_info.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/window_events.h"

struct SDL_Window;

namespace cc {

struct WindowSettings {
    std::string title = "Chroma Cannon";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
    int multisamples = 4;  // falls back to none where the driver refuses
    bool gles = false;     // an OpenGL ES 3.0 context, as phones have, in place of GL 3.3 core
};

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window and makes a GL 3.3 core context current; false (logged) on failure.
    bool open(const WindowSettings& settings);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // Drains the platform's events. F11 toggles fullscreen here; everything else is reported.
    WindowEvents pollEvents();
    // Waits as the target frame rate asks (only when vsync is off), then shows the frame.
    void present();

    int drawableWidth() const;
    int drawableHeight() const;
    // Portrait when taller than wide, else landscape-left (a desktop window cannot turn).
    ScreenOrientation orientation() const;
    bool paused() const { return minimised_ || !focused_; }
    bool minimised() const { return minimised_; }
    // The density of the display the window is on; false where the driver cannot tell.
    bool displayDpi(float& dpi) const;

    void setFullscreen(bool on);
    bool fullscreen() const;
    void setVsync(bool on);
    bool vsync() const { return vsync_; }
    void setTargetFrameRate(int framesPerSecond) { pacer_.setTargetFrameRate(framesPerSecond); }
    int targetFrameRate() const { return pacer_.targetFrameRate(); }

private:
    void updatePause(WindowEvents& events);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool reportedPaused_ = false;
    bool mouseDown_ = false;
    FramePacer pacer_;
    bool ownsVideo_ = false;
};

}  // namespace cc
