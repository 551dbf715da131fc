// The window that asks whether to change the picture: the level stops a second
// after it shows and goes on when the player answers.
#include <gtest/gtest.h>

#include "photo/capture/screenshot_preview.h"
#include "platform/core/engine.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

TEST(AskWindow, StopsTheLevelASecondAfterItShowsAndNotNowGoesOn) {
    Harness h(cc::test::gameAssets());
    h.prefs().setString(kUserPhotoTextureKey, "yes");  // shown here by hand, not by the first visit
    h.loadString(cc::test::photoRigLevel(3), "1_Photo");
    h.step();
    GameObject* ask = CanvasControl::AskWindowChangeUserTexture.get().get();
    ASSERT_NE(ask, nullptr);
    ASSERT_FALSE(ask->activeSelf());
    ask->setActive(true);
    h.stepSeconds(0.9);
    EXPECT_FLOAT_EQ(h.engine().time().timeScale, 1.0f) << "the level is seen first";
    h.stepSeconds(0.2);
    EXPECT_FLOAT_EQ(h.engine().time().timeScale, 0.0f);
    h.tap(std::string("PhotoLevel/Canvas/AskChangePhoto/Panel/KeepButton"));
    EXPECT_FALSE(ask->activeSelf());
    EXPECT_FLOAT_EQ(h.engine().time().timeScale, 1.0f);
}
