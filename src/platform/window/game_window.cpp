#include "platform/window/game_window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <thread>

namespace cc {

GameWindow::~GameWindow() {
    close();
}

namespace {

SDL_Window* createWindow(const WindowSettings& s, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, s.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, s.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    return SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
}

}  // namespace

bool GameWindow::open(const WindowSettings& settings) {
    if (window_) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            spdlog::error("Window: video start failed: {}", SDL_GetError());
            return false;
        }
        ownsVideo_ = true;
    }
    // Touches stay touches; the mouse is reported on its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    int samples = settings.multisamples;
    for (;;) {
        window_ = createWindow(settings, samples);
        if (window_) {
            context_ = SDL_GL_CreateContext(window_);
            if (context_) break;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (samples == 0) {
            spdlog::error("Window: no {} context: {}", settings.gles ? "GLES 3.0" : "GL 3.3 core", SDL_GetError());
            close();
            return false;
        }
        spdlog::warn("Window: {}x multisampling refused ({}); trying without", samples, SDL_GetError());
        samples = 0;
    }
    SDL_GL_MakeCurrent(window_, context_);
    setVsync(settings.vsync);
    if (samples > 0 && epoxy_is_desktop_gl()) glEnable(GL_MULTISAMPLE);  // always on in GLES
    spdlog::info("Window: {} on {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    return true;
}

void GameWindow::close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

int GameWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GameWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

bool GameWindow::displayDpi(float& dpi) const {
    if (!window_) return false;
    const int display = SDL_GetWindowDisplayIndex(window_);
    return display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0;
}

ScreenOrientation GameWindow::orientation() const {
    return drawableHeight() > drawableWidth() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void GameWindow::setFullscreen(bool on) {
    if (window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        spdlog::warn("Window: fullscreen switch failed: {}", SDL_GetError());
}

bool GameWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::setVsync(bool on) {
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
    auto mousePoint = [&](int x, int y) { return glm::vec2(x * scale, height - y * scale); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.quitRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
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
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        events.resized = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    setFullscreen(!fullscreen());
                } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    ++events.backPresses;
                }
                events.keysPressed.emplace_back(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                events.pointers.push_back({-1, PointerEvent::Phase::Down, mousePoint(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = false;
                events.pointers.push_back({-1, PointerEvent::Phase::Up, mousePoint(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                events.pointers.push_back({-1, PointerEvent::Phase::Move, mousePoint(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const PointerEvent::Phase phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                                                  : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                                           : PointerEvent::Phase::Move;
                const glm::vec2 p(e.tfinger.x * drawableWidth(), (1.0f - e.tfinger.y) * height);
                events.pointers.push_back({static_cast<long long>(e.tfinger.fingerId), phase, p});
                break;
            }
            default:
                break;
        }
    }
    updatePause(events);
    if (events.pauseChanged && *events.pauseChanged) {
        // A paused game lets go of whatever was held, so nothing stays pressed on return.
        if (mouseDown_) events.pointers.push_back({-1, PointerEvent::Phase::Cancel, {}});
        mouseDown_ = false;
    }
    return events;
}

void GameWindow::present() {
    if (!window_) return;
    if (!vsync_) {
        const double now = static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
        const double wait = pacer_.waitBefore(now);
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    SDL_GL_SwapWindow(window_);
    if (!vsync_) pacer_.markFrame(static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency());
}

}  // namespace cc
