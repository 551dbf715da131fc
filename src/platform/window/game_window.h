#pragma once
// The game's window with its GL context, on SDL2. Works with SDL's offscreen video driver
// (SDL_VIDEODRIVER=offscreen, EGL on Mesa) so screenshots need no display.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/device/device_info.h"
#include "platform/window/display_settings.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/window_events.h"

struct SDL_Window;
struct _SDL_GameController;
struct SDL_KeyboardEvent;
union SDL_Event;

namespace cc {

struct WindowSettings {
    std::string title = "Chroma Cannon";
    int width = 1280;
    int height = 720;
    // Top-left corner on the desktop; none centres the window. A corner on no display (its
    // monitor is gone) is moved onto the first one.
    std::optional<glm::ivec2> position;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
    int multisamples = 4;  // falls back to none where the driver refuses
    bool gles = false;     // an OpenGL ES 3.0 context, as phones have, in place of GL 3.3 core
    // The X11 class and Wayland app id, which the desktop entry's StartupWMClass names.
    std::string windowClass = "chromacannon";
    std::string iconFile;  // PNG; none or unreadable leaves the desktop's default icon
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
    bool hasIcon() const { return hasIcon_; }

    // Drains the platform's events. F11 toggles fullscreen here; everything else is reported.
    // Gamepads are opened as they are plugged in.
    WindowEvents pollEvents();
    // Waits as the target frame rate asks (when vsync is off or a cap is set), then shows the frame.
    void present();

    // Usable areas of the connected displays, first display first (video must be up).
    static std::vector<DisplayBounds> displays();
    // Size and corner in desktop units the last time the window was neither fullscreen nor
    // maximised: what the next start should open with.
    const WindowPlacement& windowedPlacement() const { return placement_; }
    // Drawable pixels per window unit: 2 on a HiDPI screen, 1 elsewhere.
    float pixelDensity() const;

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
    // The player's cap: frames are paced to the target rate even with vsync on.
    void setCapped(bool on) { capped_ = on; }

private:
    void updatePause(WindowEvents& events);
    void notePlacement();
    void setIcon(const std::string& file);
    void handleKey(const SDL_KeyboardEvent& key, bool down, WindowEvents& events);
    void handlePad(const SDL_Event& e, WindowEvents& events);
    glm::vec2 aim() const;
    glm::vec2 arrowAim() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool reportedPaused_ = false;
    bool mouseDown_ = false;
    bool rightDown_ = false;  // the right button, whose drags pinch
    bool capped_ = false;
    FramePacer pacer_;
    bool ownsVideo_ = false;
    bool hasIcon_ = false;
    bool ownsPads_ = false;
    WindowPlacement placement_;
    // Held arrow keys: left, right, down, up.
    bool arrows_[4] = {false, false, false, false};
    std::set<std::string> held_;  // every key down, by name
    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
    std::map<int, glm::vec2> sticks_;           // left stick of each pad, x right, y up
};

}  // namespace cc
