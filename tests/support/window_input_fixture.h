#pragma once
// SDL events pushed into an offscreen window and fed to the game as the windowed run feeds them:
// the window's pump, then the window input, then the frame.
#include <SDL2/SDL.h>

#include "platform/window/window_input.h"
#include "support/harness.h"
#include "support/offscreen_window.h"

namespace cc::test {

class WindowInputTest : public OffscreenWindowTest {
public:
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        push(e);
    }
    // Down in one pump, up in the next frame's.
    void pressKey(Harness& h, SDL_Keycode k, int framesAfter = 2) {
        key(k, true);
        frame(h);
        key(k, false);
        frame(h, framesAfter);
    }
    void axis(SDL_GameControllerAxis a, float deflection) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 7;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(deflection * 32767.0f);
        push(e);
    }
    void padButton(SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.which = 7;
        e.cbutton.button = static_cast<Uint8>(b);
        push(e);
    }
    // Window coordinates: from the top left, as SDL reports the mouse.
    void wheel(int x, int y, float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        push(e);
    }
    void mouseButton(int x, int y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // One frame as the windowed run makes it: the window's events into the input, then the frame.
    void frame(Harness& h, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            input.feed(h.engine(), window.pollEvents(), h.frameSeconds);
            h.step();
        }
    }
    WindowInput input;
};

}  // namespace cc::test
