/*
 * Owns the SDL window, its GL context and the open gamepads, and turns SDL's event queue into one
 * WindowEvents per poll. open has to succeed before there is anything to poll or show; close
 * undoes it and also serves as the clean-up of a failed open. While polling, key and pad events
 * update the held state (arrows, key names, sticks), and the aim is worked out from that state
 * once the queue is empty. Minimising and focus changes feed the pause state in the same way,
 * reported only when it differs from the last report. present paces frames itself whenever vsync
 * is missing or a cap is set.
 */
#include "platform/window/game_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <thread>

namespace cc {

// close resets each handle and flag it releases, so it does no harm here after an explicit close
// or when the window was never opened.
GameWindow::~GameWindow() {
    close();
}

namespace {

constexpr float kStickDeadZone = 0.2f;

// A stick's deflection past its dead zone, rescaled so the edge of the zone is 0 and full is 1.
glm::vec2 stickPast(glm::vec2 v) {
    const float length = glm::length(v);
    // Returning here also keeps a stick at rest from being divided by its zero length.
    if (length <= kStickDeadZone) return glm::vec2(0.0f);
    // The direction is kept and only the length changes: 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
    // Lengths over 1, which a stick can reach in its corners, count as 1.
    return v / length * ((std::min(length, 1.0f) - kStickDeadZone) / (1.0f - kStickDeadZone));
}

// The raw range is lopsided, -32768 to 32767, so the lowest value would come out just under -1
// without the clamp.
float axisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// The GL attributes have to be set before the window is created, since SDL chooses the window's
// pixel format from them. Returns null when SDL refuses, and the caller decides whether to try
// again.
SDL_Window* createWindow(const WindowSettings& s, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, s.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, s.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    // With high DPI allowed the drawable can have more pixels than the window has units, which is
    // why sizes and mouse points are scaled elsewhere.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The desktop kind of fullscreen covers the screen at its current mode rather than switching
    // the resolution.
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    WindowPlacement place{{0, 0}, {s.width, s.height}};
    // Without a stored position these stay as they are: the fitting below then contributes only
    // its size, and SDL does the centring.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (s.position) {
        place.position = *s.position;
        place = placeOnDisplays(place, GameWindow::displays());
        if (place.position != *s.position)
            spdlog::info("Window: {}, {} is on no display; moved to {}, {}", s.position->x, s.position->y,
                         place.position.x, place.position.y);
        x = place.position.x;
        y = place.position.y;
    } else if (!s.hidden) {
        // A hidden window (a screenshot) keeps the size asked for; a shown one fits its display.
        place = placeOnDisplays(place, GameWindow::displays());
    }
    return SDL_CreateWindow(s.title.c_str(), x, y, place.size.x, place.size.y, flags);
}

}  // namespace

bool GameWindow::open(const WindowSettings& settings) {
    // A second call changes nothing, even with different settings.
    if (window_) return true;
    // Read when video starts; a class the player set in the environment stays.
    setenv("SDL_VIDEO_X11_WMCLASS", settings.windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", settings.windowClass.c_str(), 0);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            spdlog::error("Window: video start failed: {}", SDL_GetError());
            return false;
        }
        // Remembered so that close quits only what was started here and leaves a subsystem that
        // was already running alone.
        ownsVideo_ = true;
    }
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        // Without pads the game still plays by mouse, touch and keys.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            ownsPads_ = true;
        else
            spdlog::warn("Window: no gamepad support: {}", SDL_GetError());
    }
    // Touches stay touches; the mouse is reported on its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    int samples = settings.multisamples;
    // Makes at most two attempts: with the samples asked for, then with none. A request for 4 goes
    // straight to 0, not by way of 2.
    for (;;) {
        window_ = createWindow(settings, samples);
        if (window_) {
            context_ = SDL_GL_CreateContext(window_);
            if (context_) break;
            // The window goes too, not just the context, because its pixel format was fixed with
            // the samples at creation.
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (samples == 0) {
            spdlog::error("Window: no {} context: {}", settings.gles ? "GLES 3.0" : "GL 3.3 core", SDL_GetError());
            // Also shuts down the subsystems started above, so a failed open leaves nothing
            // running.
            close();
            return false;
        }
        spdlog::warn("Window: {}x multisampling refused ({}); trying without", samples, SDL_GetError());
        samples = 0;
    }
    // The swap interval, glEnable and glGetString below all act on the current context.
    SDL_GL_MakeCurrent(window_, context_);
    setIcon(settings.iconFile);
    // notePlacement records nothing while fullscreen, so a fullscreen start keeps the requested
    // size as its windowed size.
    placement_ = {{0, 0}, {settings.width, settings.height}};
    if (!settings.fullscreen) notePlacement();
    setVsync(settings.vsync);
    if (samples > 0 && epoxy_is_desktop_gl()) glEnable(GL_MULTISAMPLE);  // always on in GLES
    spdlog::info("Window: {} on {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    return true;
}

void GameWindow::setIcon(const std::string& file) {
    // Cleared first, so each early return below leaves it false; it turns true only once an image
    // was loaded and handed over.
    hasIcon_ = false;
    if (file.empty()) return;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        spdlog::warn("Window: no icon from {}: {}", file, IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface is released here.
    SDL_FreeSurface(icon);
    hasIcon_ = true;
}

// The order matters: pads are closed before their subsystem quits, the context goes before its
// window, and the window before video.
void GameWindow::close() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    sticks_.clear();
    if (ownsPads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    ownsPads_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

int GameWindow::drawableWidth() const {
    // Without a window the size stays 0, which pixelDensity and orientation have to cope with.
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GameWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::vector<DisplayBounds> GameWindow::displays() {
    std::vector<DisplayBounds> out;
    // Negative on failure, in which case the loop does not run and the list is empty.
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        // The usable area leaves out panels and docks. Where it is not known the full bounds stand
        // in, and a display that reports neither is skipped.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

void GameWindow::notePlacement() {
    // Leaving early keeps the last windowed placement, so going fullscreen or maximised does not
    // overwrite what the next start should use.
    if (!window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED))) return;
    glm::ivec2 client{0};
    SDL_GetWindowPosition(window_, &client.x, &client.y);
    int top = 0, left = 0;
    // Some window systems do not tell the border sizes; the decorations then count as 0 wide and
    // high.
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    placement_.position = frameOrigin(client, top, left);
    // The size is that of the client area in window units, while the position above is that of the
    // frame.
    SDL_GetWindowSize(window_, &placement_.size.x, &placement_.size.y);
}

float GameWindow::pixelDensity() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    // Falls back to 1 with no window or an empty one, so callers can multiply or divide by it. A
    // 1280 unit window with 1920 pixels gives 1.5.
    return w > 0 && drawableWidth() > 0 ? static_cast<float>(drawableWidth()) / w : 1.0f;
}

glm::vec2 GameWindow::arrowAim() const {
    // Opposite arrows held together cancel out to 0.
    return {(arrows_[1] ? 1.0f : 0.0f) - (arrows_[0] ? 1.0f : 0.0f),
            (arrows_[3] ? 1.0f : 0.0f) - (arrows_[2] ? 1.0f : 0.0f)};
}

glm::vec2 GameWindow::aim() const {
    glm::vec2 a = arrowAim();
    for (const auto& [id, stick] : sticks_) a += stickPast(stick);
    // Arrows and all the pads add up, then each axis is limited on its own, so a full diagonal is
    // (1, 1) and longer than 1.
    return glm::clamp(a, glm::vec2(-1.0f), glm::vec2(1.0f));
}

// Held state follows each press and release, while the one-time effects below happen only on a
// fresh press.
void GameWindow::handleKey(const SDL_KeyboardEvent& key, bool down, WindowEvents& events) {
    // The numbers index arrows_, and arrowAim relies on the same order.
    int arrow = -1;
    switch (key.keysym.sym) {
        case SDLK_LEFT: arrow = 0; break;
        case SDLK_RIGHT: arrow = 1; break;
        case SDLK_DOWN: arrow = 2; break;
        case SDLK_UP: arrow = 3; break;
        default: break;
    }
    if (arrow >= 0) arrows_[arrow] = down;
    if (down)
        held_.insert(SDL_GetKeyName(key.keysym.sym));
    else
        held_.erase(SDL_GetKeyName(key.keysym.sym));
    // Auto-repeat stops here, so holding F11 does not flip fullscreen back and forth and a held
    // Escape counts as one back press.
    if (!down || key.repeat) return;
    if (key.keysym.sym == SDLK_F11) {
        setFullscreen(!fullscreen());
        events.fullscreenToggled = true;
    } else if (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK) {
        ++events.backPresses;
    }
    // F11 and the back keys are listed here as well, on top of their own effects.
    events.keysPressed.emplace_back(SDL_GetKeyName(key.keysym.sym));
}

void GameWindow::handlePad(const SDL_Event& e, WindowEvents& events) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, but in the removal, axis and button events
            // it is the instance id. The maps are therefore keyed by the id looked up below, not
            // by this value.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads_.count(id)) {
                    SDL_GameControllerClose(pad);  // already open: opening again only added a reference
                } else {
                    pads_[id] = pad;
                    spdlog::info("Window: gamepad \"{}\" connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad that could not be opened has no entry, so its removal closes nothing.
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            sticks_.erase(e.cdevice.which);  // a stick held when the pad went does not stay held
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Each axis arrives in its own event. The first one creates the entry at (0, 0), and
            // the other axis keeps its last value.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) sticks_[e.caxis.which].x = axisValue(e.caxis.value);
            // SDL counts a stick pushed down as positive; the sign is turned so that up is
            // positive, as with the arrows.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) sticks_[e.caxis.which].y = -axisValue(e.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN: {
            const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            // These two become back presses and do not appear in padButtons, so code that looks at
            // the names there does not see them.
            if (button == SDL_CONTROLLER_BUTTON_BACK || button == SDL_CONTROLLER_BUTTON_B) {
                ++events.backPresses;
            } else if (const char* name = SDL_GameControllerGetStringForButton(button)) {
                // SDL's own button names, such as "a" or "dpleft", which FocusNavigator compares
                // against.
                events.padButtons.emplace_back(name);
            }
            break;
        }
        default:
            break;
    }
}

bool GameWindow::displayDpi(float& dpi) const {
    if (!window_) return false;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Asks for the diagonal density only. dpi means something only when this returns true.
    return display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0;
}

ScreenOrientation GameWindow::orientation() const {
    // A square window, or none at all, counts as landscape.
    return drawableHeight() > drawableWidth() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void GameWindow::setFullscreen(bool on) {
    if (window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        spdlog::warn("Window: fullscreen switch failed: {}", SDL_GetError());
}

bool GameWindow::fullscreen() const {
    // Read from SDL each time rather than remembered, so a failed switch or one made by the
    // desktop is told correctly.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::setVsync(bool on) {
    // vsync_ records what the driver granted, not what was asked for; present starts pacing when
    // it is false.
    vsync_ = false;
    if (!window_) return;
    if (on) {
        // Adaptive first, then plain; without either the frame pacer keeps the rate.
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!vsync_)
            spdlog::info("Window: vsync not available; pacing frames to {} per second", pacer_.targetFrameRate());
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void GameWindow::updatePause(WindowEvents& events) {
    // Compares with the last report, so focus lost and regained within one poll reports nothing,
    // and a lasting pause is reported once.
    if (paused() != reportedPaused_) {
        reportedPaused_ = paused();
        events.pauseChanged = reportedPaused_;
    }
}

WindowEvents GameWindow::pollEvents() {
    WindowEvents events;
    const int height = drawableHeight();
    int windowW = 1, windowH = 1;
    if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
    const float scale = windowW > 0 ? static_cast<float>(drawableWidth()) / windowW : 1.0f;
    // SDL gives mouse points in window units from the top left; the game gets drawable pixels from
    // the bottom left. At scale 2 with 1440 pixels of height, (100, 50) becomes (200, 1340).
    auto mousePoint = [&](int x, int y) { return glm::vec2(x * scale, height - y * scale); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.quitRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // On phones, going to the background counts as being minimised, so it pauses the
                // game the same way.
                minimised_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                minimised_ = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        // mouseDown_ is left alone here: the pause step after the loop still has
                        // to see it to send the Cancel.
                        rightDown_ = false;
                        // Keys let go while another window has the focus never come up here.
                        std::fill(std::begin(arrows_), std::end(arrows_), false);
                        held_.clear();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        events.resized = true;
                        notePlacement();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        notePlacement();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                handleKey(e.key, e.type == SDL_KEYDOWN, events);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
                handlePad(e, events);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) rightDown_ = true;
                // Only the left button makes a pointer, and mouse events that SDL derived from
                // touches are dropped, since the finger events already report them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                // The mouse reports as pointer -1, while fingers carry SDL's own finger id.
                events.pointers.push_back({-1, PointerEvent::Phase::Down, mousePoint(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_RIGHT) rightDown_ = false;
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = false;
                events.pointers.push_back({-1, PointerEvent::Phase::Up, mousePoint(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The precise value carries fractions of a notch from smooth wheels and touchpads;
                // the whole count is used when it is 0.
                const float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
                // Flipped means the system reversed the direction, so the sign is turned back.
                // Several wheel events in one poll add up, and the point is that of the last one.
                events.wheelNotches += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
                events.wheelAt = mousePoint(e.wheel.mouseX, e.wheel.mouseY);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && rightDown_ && !mouseDown_) {
                    // A relative motion needs the scale and the turned y but no height offset: at
                    // scale 2, 5 right and 3 down adds (10, -6).
                    events.rightDrag += glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)) * scale;
                    events.rightDragAt = mousePoint(e.motion.x, e.motion.y);
                }
                // Movement without the left button held is not reported as a pointer.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                events.pointers.push_back({-1, PointerEvent::Phase::Move, mousePoint(e.motion.x, e.motion.y)});
                break;
            case SDL_DROPFILE:
                if (e.drop.file) {
                    events.droppedFiles.emplace_back(e.drop.file);
                    // SDL allocates the path and leaves freeing it to the receiver; the string
                    // above is already a copy.
                    SDL_free(e.drop.file);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const PointerEvent::Phase phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                                                  : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                                           : PointerEvent::Phase::Move;
                // Finger coordinates run from 0 to 1 from the top left, so they scale by the
                // drawable size directly. On 2560x1440, (0.25, 0.25) becomes (640, 1080).
                const glm::vec2 p(e.tfinger.x * drawableWidth(), (1.0f - e.tfinger.y) * height);
                events.pointers.push_back({static_cast<long long>(e.tfinger.fingerId), phase, p});
                break;
            }
            default:
                break;
        }
    }
    // Taken after the queue is empty, so the aim is the state at the end of the poll. An arrow
    // pressed and released within one poll shows up in keysPressed but not here.
    events.aim = aim();
    events.arrowAim = arrowAim();
    events.keysHeld.assign(held_.begin(), held_.end());
    updatePause(events);
    // pauseChanged is optional: empty means no change, and the value inside tells pausing from
    // resuming. Only pausing cancels.
    if (events.pauseChanged && *events.pauseChanged) {
        // A paused game lets go of whatever was held, so nothing stays pressed on return.
        if (mouseDown_) events.pointers.push_back({-1, PointerEvent::Phase::Cancel, {}});
        // Also stops Move reports until the button is pressed anew.
        mouseDown_ = false;
    }
    return events;
}

void GameWindow::present() {
    if (!window_) return;
    // Decided once, so a frame that waited is also the one that is marked.
    const bool pace = !vsync_ || capped_;
    if (pace) {
        const double now = static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
        // With a target of 60 frames are due about 16.7 ms apart; if 10 ms of that have passed,
        // this sleeps the remaining 6.7 ms.
        const double wait = pacer_.waitBefore(now);
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    SDL_GL_SwapWindow(window_);
    // The clock is read again because both the sleep and the swap take time. It has to be the same
    // clock as for waitBefore, since the pacer compares the two.
    if (pace) pacer_.markFrame(static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency());
}

}  // namespace cc
