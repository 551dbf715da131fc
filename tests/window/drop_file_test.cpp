#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "support/offscreen_window.h"

namespace cc::test {
namespace {

class DropFileTest : public OffscreenWindowTest {};

TEST_F(DropFileTest, AFileDroppedOnTheWindowComesOutOfThePumpByName) {
    for (const char* name : {"/home/player/Pictures/sea.jpg", "/tmp/second picture.png"}) {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        // SDL hands over a string of its own allocation, which the pump frees.
        e.drop.file = static_cast<char*>(SDL_malloc(std::strlen(name) + 1));
        std::strcpy(e.drop.file, name);
        push(e);
    }
    const WindowEvents events = window.pollEvents();
    EXPECT_EQ(events.droppedFiles, (std::vector<std::string>{"/home/player/Pictures/sea.jpg", "/tmp/second picture.png"}));
}

}  // namespace
}  // namespace cc::test
