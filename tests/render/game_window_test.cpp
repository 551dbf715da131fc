/*
 * Feeds raw SDL events to a game window and checks what one poll makes of them: back presses, key
 * names, pause changes and pointers with y counted from the bottom. The fixture's push helpers
 * only queue events; nothing is seen until pollEvents turns the queue into a WindowEvents. The
 * window remembers focus, minimising and a held pointer between polls, so the order of pushes and
 * polls is part of each test. The last tests open hidden windows of their own to check the size
 * and the icon.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/window/game_window.h"
#include "support/offscreen_window.h"

namespace cc::test {
namespace {

class GameWindowTest : public OffscreenWindowTest {
protected:
    void pushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        push(e);
    }
    void pushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        push(e);
    }
    // SDL_Event is a union and motion and button events keep their position in different members,
    // so the type decides which one is filled. Coordinates are SDL's, counted from the top left.
    void pushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
};

TEST_F(GameWindowTest, EscapeIsTheBackKeyAndF11IsNot) {
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_AC_BACK);
    pushKey(SDLK_a);
    const WindowEvents events = window.pollEvents();
    EXPECT_EQ(events.backPresses, 2);
    // Back keys are counted and also listed with the other keys, so three pushes give three names.
    // The letter is reported by its SDL key name, which is upper case.
    ASSERT_EQ(events.keysPressed.size(), 3u);
    EXPECT_EQ(events.keysPressed[2], "A");
    pushKey(SDLK_F11);
    // Each poll reports only its own events; the two back presses from before are not counted
    // again.
    EXPECT_EQ(window.pollEvents().backPresses, 0);
}

// The window is paused while it is unfocused or minimised, and only a change of that combined
// state is reported. An empty pauseChanged means no change, not that the window is running, so
// has_value is checked before the value.
TEST_F(GameWindowTest, MinimiseAndFocusLossPauseOnceEach) {
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvents events = window.pollEvents();
    ASSERT_TRUE(events.pauseChanged.has_value());
    EXPECT_TRUE(*events.pauseChanged);
    // Minimising while already paused reports nothing new.
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(window.pollEvents().pauseChanged.has_value());
    // Focus back but still minimised: still paused.
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(window.pollEvents().pauseChanged.has_value());
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    events = window.pollEvents();
    ASSERT_TRUE(events.pauseChanged.has_value());
    EXPECT_FALSE(*events.pauseChanged);
}

TEST_F(GameWindowTest, MouseDragBecomesPointerEventsFromTheBottomLeft) {
    pushMouse(SDL_MOUSEMOTION, 10, 10);  // not pressed: no pointer
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    pushMouse(SDL_MOUSEMOTION, 120, 60);
    pushMouse(SDL_MOUSEBUTTONUP, 130, 70);
    const WindowEvents events = window.pollEvents();
    ASSERT_EQ(events.pointers.size(), 3u);
    EXPECT_EQ(events.pointers[0].phase, PointerEvent::Phase::Down);
    EXPECT_EQ(events.pointers[0].id, -1);
    EXPECT_FLOAT_EQ(events.pointers[0].position.x, 100.0f);
    // The test window is 300 high, so SDL's y of 50 from the top becomes 250 from the bottom.
    EXPECT_FLOAT_EQ(events.pointers[0].position.y, 300.0f - 50.0f);
    EXPECT_EQ(events.pointers[1].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(events.pointers[2].phase, PointerEvent::Phase::Up);
    EXPECT_FLOAT_EQ(events.pointers[2].position.y, 300.0f - 70.0f);
}

TEST_F(GameWindowTest, PauseWhileHeldLetsGoOfThePointer) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    // Takes the Down event out of the queue, so the next poll can contain nothing but the Cancel.
    // A Cancel instead of an Up lets the receiver tell an interrupted press from a finished one.
    window.pollEvents();
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    const WindowEvents events = window.pollEvents();
    ASSERT_EQ(events.pointers.size(), 1u);
    EXPECT_EQ(events.pointers[0].phase, PointerEvent::Phase::Cancel);
}

TEST_F(GameWindowTest, TouchesKeepTheirFingersAndFlipY) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    push(e);
    // The same event is sent again with only its type changed, so the release carries the same
    // finger and place.
    e.type = SDL_FINGERUP;
    push(e);
    const WindowEvents events = window.pollEvents();
    ASSERT_EQ(events.pointers.size(), 2u);
    EXPECT_EQ(events.pointers[0].id, 7);
    // SDL gives touches as fractions of the window: 0.25 of 400 is 100 across, and 0.25 of 300 is
    // 75 from the top, which is 225 from the bottom.
    EXPECT_FLOAT_EQ(events.pointers[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(events.pointers[0].position.y, 225.0f);
    EXPECT_EQ(events.pointers[1].phase, PointerEvent::Phase::Up);
}

TEST_F(GameWindowTest, OrientationFollowsTheAspect) {
    EXPECT_EQ(window.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(window.drawableWidth(), 400);
    EXPECT_EQ(window.drawableHeight(), 300);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// Screenshots are taken at the size asked for, larger than any display or not.
TEST(HiddenWindow, KeepsTheSizeAskedForWhateverTheDisplay) {
    GameWindow window;
    ASSERT_TRUE(window.open(offscreenSettings(2200, 1300)));
    EXPECT_EQ(window.drawableWidth(), 2200);
    EXPECT_EQ(window.drawableHeight(), 1300);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// The window shows the icon the build draws; a missing or broken picture leaves the desktop's own.
TEST(HiddenWindow, ShowsTheGamesIconAndOpensWithoutOne) {
    const struct {
        std::string file;
        bool icon;
    } cases[] = {
        {std::string(CC_GENERATED_DIR) + "/window-icon.png", true},
        {std::string(CC_GENERATED_DIR) + "/no-such-icon.png", false},
        {std::string(CC_TEST_FIXTURES) + "/../install/install_test.sh", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WindowSettings settings = offscreenSettings(320, 240);
        settings.iconFile = c.file;
        GameWindow window;
        // Opening must succeed in all four cases: a missing file, a file that is no picture and an
        // empty path cost only the icon.
        ASSERT_TRUE(window.open(settings));
        EXPECT_EQ(window.hasIcon(), c.icon);
    }
}

}  // namespace
}  // namespace cc::test
