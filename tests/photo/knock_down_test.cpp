// Knock-down photo levels: the boxes pushed off the ledge into the goal win
// the level, and autoplay shoots them off as a player would.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "photo/capture/screenshot_preview.h"
#include "photo/photo_pool.h"
#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {

int boxesInGoal(Engine& engine) {
    int n = 0;
    for (GameObject* box : engine.findAllWithTag("KnockDownBox")) {
        const glm::vec3 p = box->transform().position();
        if (p.y < 1.6f && p.z < -20.0f) ++n;  // down behind the ledge of "6_Photo"
    }
    return n;
}

}  // namespace

TEST(KnockDown, EveryBoxInTheGoalWinsThePhotoLevelAndHoldsTheCannon) {
    Harness h(cc::test::gameAssets());
    h.prefs().setString(kUserPhotoTextureKey, "yes");  // the picture question answered at an earlier level
    h.load("6_Photo");
    h.stepSeconds(1.6);
    ASSERT_EQ(KnockDownBoxesChildCount::KnockBoxesCount, 5);
    GameObject* win = ButtonsControl::WinButtons.get().get();
    ASSERT_FALSE(win->activeSelf());
    // Dropped into the goal one by one, as the balls would push them.
    std::vector<GameObject*> boxes = h.engine().findAllWithTag("KnockDownBox");
    ASSERT_EQ(boxes.size(), 5u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->transform().setPosition({-2.0f + static_cast<float>(i), 1.2f, -21.7f});
        h.step(5);
        EXPECT_EQ(win->activeSelf(), i + 1 == boxes.size()) << i + 1 << " in the goal";
    }
    EXPECT_GT(BoxesCount::_BoxesCount, 0) << "won with photo boxes still standing";
    EXPECT_FALSE(SetActiveUpdateControl_PhotoLevel::tr->child(0)->activeSelf());
    EXPECT_FALSE(ButtonsControl::BonusButtons->activeSelf());
}

TEST(KnockDown, AutoplayPushesTheBoxesOffTheLedge) {
    Harness h(cc::test::gameAssets());
    h.prefs().setString(kUserPhotoTextureKey, "yes");  // the picture question answered at an earlier level
    h.load("6_Photo");
    Autoplayer player(h.engine());
    int frames = 0;
    for (; frames < 6000 && !player.levelEnd(); ++frames) {
        player.beforeFrame();
        h.step();
    }
    ASSERT_TRUE(player.levelEnd()) << frames;
    EXPECT_EQ(player.levelEnd()->result, "won");
    // Won by the goal: the ledge's boxes went first, and photo boxes still stand.
    EXPECT_GT(boxesInGoal(h.engine()), 0);
    EXPECT_GT(BoxesCount::_BoxesCount, 0);
}
