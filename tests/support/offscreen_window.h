#pragma once
// A small hidden window on SDL's offscreen driver, its start-up events drained, for tests that
// push SDL events into it and read what the window makes of them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/window/game_window.h"

namespace cc::test {

// A hidden window of that size with nothing the offscreen driver may refuse; picks the driver.
inline WindowSettings offscreenSettings(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    settings.vsync = false;
    settings.multisamples = 0;
    return settings;
}

class OffscreenWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(window.open(offscreenSettings(400, 300)));
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        window.pollEvents();  // settle whatever focus the driver reports at start
    }
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    GameWindow window;
};

}  // namespace cc::test
