// Arrow keys, a gamepad's stick and its buttons, from SDL events in an offscreen window through
// the touch list into the game, as the windowed run feeds them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>

#include "features/moved_walking_cannon.h"
#include "features/walking_cannon_control.h"
#include "features/walking_cannon_drive.h"
#include "features/walking_cannon_spawn.h"
#include "platform/core/engine.h"
#include "platform/core/virtual_finger.h"
#include "platform/window/game_window.h"
#include "platform/window/window_input.h"
#include "presentation/pause_menu.h"
#include "shooting/level_fixture.h"
#include "shooting/moved_cannon.h"
#include "support/harness.h"
#include "support/window_input_fixture.h"

namespace cc::test {
namespace {

struct Rig {
    Harness h{gameAssets()};
    MovedCannon* cannon = nullptr;
    Rig() {
        h.loadString(rigLevel(1), "aim");
        h.step();
        cannon = h.obj("StandardLevel/Cannon").getComponent<MovedCannon>();
    }
};

// Per frame, full deflection moves the virtual finger 3 inches a second: at 96 dpi and 0.01 s
// frames that is 2.88 pixels.
constexpr float kFullStep = 3.0f * 96.0f * 0.01f;

TEST_F(WindowInputTest, KeysAndTheStickTurnTheCannonAsTheSameDragWould) {
    struct Case {
        const char* what;
        std::function<void(WindowInputTest&, bool)> hold;  // true: start holding, false: let go
        glm::vec2 step;                                     // the equivalent drag's movement per frame
    };
    const Case cases[] = {
        {"right arrow", [](WindowInputTest& t, bool on) { t.key(SDLK_RIGHT, on); }, {kFullStep, 0}},
        {"left arrow", [](WindowInputTest& t, bool on) { t.key(SDLK_LEFT, on); }, {-kFullStep, 0}},
        {"up arrow", [](WindowInputTest& t, bool on) { t.key(SDLK_UP, on); }, {0, kFullStep}},
        {"stick full right",
         [](WindowInputTest& t, bool on) { t.axis(SDL_CONTROLLER_AXIS_LEFTX, on ? 1.0f : 0.0f); },
         {kFullStep, 0}},
        // Past the dead zone of 0.2, a deflection of 0.6 is half way; SDL's y grows downwards.
        {"stick half way down",
         [](WindowInputTest& t, bool on) { t.axis(SDL_CONTROLLER_AXIS_LEFTY, on ? 0.6f : 0.0f); },
         {0, -kFullStep * 0.5f}},
    };
    const int moves = 40;
    for (const Case& c : cases) {
        Rig byDrag;
        const glm::vec2 from(640, 360);
        byDrag.h.drag(from, from + c.step * float(moves), moves);
        byDrag.h.step(60);

        Rig byInput;
        c.hold(*this, true);
        frame(byInput.h, moves + 1);  // the finger goes down, then moves once a frame
        c.hold(*this, false);
        frame(byInput.h);
        EXPECT_FALSE(input.aimFinger().down()) << c.what;
        byInput.h.step(60);

        const MovedCannon& a = *byDrag.cannon;
        const MovedCannon& b = *byInput.cannon;
        EXPECT_GT(std::abs(a.YRotation) + std::abs(a.XRotation), 5.0f) << c.what << ": the drag turned nothing";
        EXPECT_NEAR(b.YRotation, a.YRotation, 1e-3f) << c.what;
        EXPECT_NEAR(b.XRotation, a.XRotation, 1e-3f) << c.what;
        EXPECT_NEAR(b.currYRotation, a.currYRotation, 1e-3f) << c.what;
        EXPECT_NEAR(b.currZRotation, a.currZRotation, 1e-3f) << c.what;
    }
}

// With the walking cannon in, W and S (or Up and Down) hold its drive buttons
// instead of tilting; Left and Right still steer as a drag would.
TEST_F(WindowInputTest, DriveKeysHoldTheWalkingCannonsButtonsAndSideArrowsStillSteer) {
    for (SDL_Keycode drive : {SDLK_w, SDLK_UP}) {
        Harness h(gameAssets());
        ChooseCannonWalking::CannonWallkingChooseBool = true;
        h.loadString(rigLevel(20), "walk");
        h.step();
        h.stepSeconds(4.4);
        GameObject& body = *WalkingCannonControl::Body.get();
        MovedWalkingCannon& aim = *MovedWalkingCannon::tr->getComponent<MovedWalkingCannon>();
        const glm::vec3 from = body.transform().position();
        const float pitch = aim.XRotation;
        key(drive, true);
        frame(h, 10);
        EXPECT_TRUE(TranslateWallkingCannon::PressButtonBool);
        key(drive, false);
        frame(h, 2);
        EXPECT_FALSE(TranslateWallkingCannon::PressButtonBool);
        EXPECT_LT(body.transform().position().z, from.z - 2.0f) << "it drove towards the boxes";
        EXPECT_EQ(aim.XRotation, pitch) << "the key did not tilt";
        key(SDLK_s, true);
        frame(h, 2);
        EXPECT_TRUE(TranslateBack::PressButtonBool);
        key(SDLK_s, false);
        frame(h, 2);
        const float yaw = aim.YRotation;
        key(SDLK_LEFT, true);
        frame(h, 20);
        key(SDLK_LEFT, false);
        frame(h, 2);
        EXPECT_LT(aim.YRotation, yaw - 5.0f) << "the left arrow steers";
    }
}

TEST_F(WindowInputTest, TheAimJoinsKeysAndSticksAndLetsGoOnFocusLossOrUnplugging) {
    key(SDLK_RIGHT, true);
    key(SDLK_UP, true);
    EXPECT_EQ(window.pollEvents().aim, glm::vec2(1, 1));
    key(SDLK_UP, false);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0.15f);  // inside the dead zone: a resting stick
    EXPECT_EQ(window.pollEvents().aim, glm::vec2(1, 0));
    // A key let go while another window has the focus sends no key-up here.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(lost);
    EXPECT_EQ(window.pollEvents().aim, glm::vec2(0, 0));
    // A stick held when its pad is unplugged does not stay held.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
    EXPECT_EQ(window.pollEvents().aim, glm::vec2(-1, 0));
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 7;
    push(gone);
    EXPECT_EQ(window.pollEvents().aim, glm::vec2(0, 0));
    // F11 is reported so the run can store the new mode.
    key(SDLK_F11, true);
    EXPECT_TRUE(window.pollEvents().fullscreenToggled);
}

TEST_F(WindowInputTest, PadStartTapsPauseAndThenResume) {
    Rig r;
    padButton(SDL_CONTROLLER_BUTTON_START);
    frame(r.h, 2);
    EXPECT_FALSE(GameSettings_Control::pause) << "start pressed the pause button";
    EXPECT_EQ(r.h.engine().time().timeScale, 0.0f);
    // The pause button is under the menu's backdrop now; start reaches the menu's resume button.
    padButton(SDL_CONTROLLER_BUTTON_START);
    frame(r.h, 2);
    EXPECT_TRUE(GameSettings_Control::pause) << "start pressed resume";
    EXPECT_EQ(r.h.engine().time().timeScale, 1.0f);
    // Two presses in two frames in a row: the second finger comes down after the first one's
    // click opened the menu, on its backdrop, as a real finger would. No touch stays down.
    padButton(SDL_CONTROLLER_BUTTON_START);
    frame(r.h);
    padButton(SDL_CONTROLLER_BUTTON_START);
    frame(r.h, 4);
    EXPECT_FALSE(GameSettings_Control::pause);
    EXPECT_EQ(r.h.engine().input().touchCount(), 0);
    padButton(SDL_CONTROLLER_BUTTON_START);
    frame(r.h, 3);
    EXPECT_TRUE(GameSettings_Control::pause);
}

TEST_F(WindowInputTest, HeldKeysNeverPressAButton) {
    Harness h(gameAssets());
    h.load("MainMenu");
    h.step();
    // The middle of the main menu is its Play button: the finger goes down beside it.
    key(SDLK_RIGHT, true);
    frame(h, 30);
    const Touch* finger = h.engine().input().findTouch(VirtualFinger::kTouchId);
    ASSERT_NE(finger, nullptr);
    EXPECT_FALSE(h.engine().input().pointerOverUI(VirtualFinger::kTouchId));
    key(SDLK_RIGHT, false);
    frame(h, 5);
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
    EXPECT_EQ(h.engine().input().touchCount(), 0);

    // Under a window that covers the whole screen there is nowhere to put it down.
    h.tap(std::string("Canvas/SettingsButton"));
    key(SDLK_UP, true);
    frame(h, 10);
    EXPECT_EQ(h.engine().input().findTouch(VirtualFinger::kTouchId), nullptr);
    key(SDLK_UP, false);
    frame(h);
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
}

}  // namespace
}  // namespace cc::test
