// The walking cannon written once for both level kinds: it shows the drive
// buttons of its kind, holds and resumes its kind's stream, stands in front of
// its kind's pool and hides its kind's bonus-panel button. The standard side
// plays on the real rig, the photo side on a small scene of the photo holders.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "bonuses/bonus_stock.h"
#include "features/walking_cannon_control.h"
#include "features/walking_cannon_spawn.h"
#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "presentation/canvas_control.h"
#include "photo/photo_pool.h"
#include "shooting/ball_pool.h"
#include "shooting/level_fixture.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Photo box root, photo update-control holder, a stand-in photo pool object,
// the buttons panel (photo drive buttons at child 8), the photo bonus panel
// (walking-cannon button at child 6 of child 0) and the spawner.
const char* kPhotoScene = R"({"objects": [
  {"name": "allBoxes_PhotoLevel", "components": [{"type": "BoxesCount"}], "children": [{"name": "Boxes", "children": [{"name": "b0"}]}]},
  {"name": "PhotoHolder", "components": [{"type": "SetActiveUpdateControl_PhotoLevel"}], "children": [{"name": "Driver"}]},
  {"name": "PhotoPool", "position": [3, 0, 0], "children": [{"name": "p0"}, {"name": "Front", "position": [0, 1, 0]}]},
  {"name": "Buttons", "components": [{"type": "ButtonsControl", "WinButtonsInt": 0, "BonusButtonsInt": 2}],
   "children": [{"name": "Win"}, {"name": "DriveGroup", "children": [{"name": "d0"}, {"name": "d1"}, {"name": "d2"},
                {"name": "Drive", "active": false}]}, {"name": "Bonus"}, {"name": "BackCamera"}, {"name": "Blocker"},
                {"name": "Ingame"}, {"name": "n6"}, {"name": "Lose"}, {"name": "PhotoDrive", "active": false}]},
  {"name": "PhotoBonus", "components": [{"type": "SetActiveBonusButtons_PhotoLevel"}], "children": [{"name": "Panel",
   "children": [{"name": "q0"}, {"name": "q1"}, {"name": "q2"}, {"name": "q3"}, {"name": "q4"}, {"name": "q5"},
                {"name": "WalkButton"}]}]},
  {"name": "Spawner", "components": [{"type": "InstantiateCannonWallk", "CannonObjectPrefab": "walking_cannon"}]}]})";

// One row of the test table. `kind` is what the level must pick, and `other` is there to show that
// the opposite kind's buttons stay hidden. `load` and `streamRuns` hide how differently the two
// levels are built and how each shows that it is firing. GoogleTest finds PrintTo through the type
// and prints the short name in place of raw bytes.
struct CannonKind {
    const char* name;
    const WalkingCannonKind& kind;
    const WalkingCannonKind& other;
    void (*load)(Harness&);
    bool (*streamRuns)();
    friend void PrintTo(const CannonKind& k, std::ostream* os) { *os << k.name; }
};

// The lambdas capture nothing, so they convert to the plain function pointers of the struct. The
// standard stream runs when its pool component is enabled; the photo stream runs when the first
// child of its holder is active.
const CannonKind kCannonKinds[] = {
    {"Standard", kStandardWalkingCannon, kPhotoWalkingCannon, [](Harness& h) { h.loadString(rigLevel(20), "1"); },
     [] { return poolBalls::GetPoolBalls->enabled(); }},
    {"Photo", kPhotoWalkingCannon, kStandardWalkingCannon,
     [](Harness& h) {
         // The load has to come first, because the pool object that is then put into the
         // class-wide handle exists only in the loaded scene.
         h.loadString(kPhotoScene, "1_Photo");
         *PoolBallsPhotoLevel::kKind.tr = &h.obj("PhotoPool");
     },
     [] { return SetActiveUpdateControl_PhotoLevel::tr->child(0)->activeSelf(); }},
};

// The first get reaches the shared handle and the second the object in it. The result is null when
// the handle is empty, which callers have to check.
GameObject* object(ClassWide<Handle<GameObject>>* handle) { return handle->get().get(); }

class WalkingCannonKinds : public ::testing::TestWithParam<CannonKind> {
protected:
    Harness h{gameAssets()};
};

TEST_P(WalkingCannonKinds, ItTakesOverItsOwnKindsButtonsStreamPoolAndBonusButton) {
    const CannonKind& k = GetParam();
    k.load(h);
    h.stepSeconds(0.2);
    // Compares addresses: the kind in force must be the very object from the table and not one
    // that merely looks alike.
    ASSERT_EQ(&walkingCannonKind(), &k.kind);
    // Checked beforehand, since a stream that never ran would make the later check that it is held
    // meaningless.
    ASSERT_TRUE(k.streamRuns());
    GameObject* pool = object(k.kind.pool->tr);
    ASSERT_NE(pool, nullptr);
    // Read before the cannon arrives, because the pool's position afterwards is checked against
    // the origin. In the photo scene the pool is at x 3 with its front child 1 higher, so the
    // front is (3, 1, 0) and the cannon belongs at (3, 1, -5).
    const glm::vec3 front = pool->child(1)->transform().position();
    GameObject* bonusButton = object(k.kind.bonusButton);
    ASSERT_NE(bonusButton, nullptr);
    ASSERT_TRUE(bonusButton->activeSelf());

    InstantiateCannonWallk::tr->getComponent<InstantiateCannonWallk>()->InstantiateCannonWallkFunk();
    h.step();
    const double t0 = h.engine().time().time;
    ASSERT_NE(WalkingCannonControl::tr.get(), nullptr);
    EXPECT_LT(glm::length(WalkingCannonControl::tr->transform().position() - (front + glm::vec3(0, 0, -5))), 1e-3f);
    h.step();
    EXPECT_LT(glm::length(pool->transform().position()), 1e-4f) << "the pool stays where it stood";
    EXPECT_FALSE(bonusButton->activeSelf());
    EXPECT_TRUE(object(k.kind.driveButtons)->activeSelf());
    // The other kind's buttons need not exist in a level; they are checked only where they do, as
    // in the photo scene, which carries both groups.
    if (GameObject* otherButtons = object(k.other.driveButtons)) {
        EXPECT_FALSE(otherButtons->activeSelf());
    }
    EXPECT_FALSE(k.streamRuns()) << "the intro holds the stream";

    // Goes to a time counted from t0 and not by a fixed amount, so rounding to whole steps does
    // not add up. After until(1.05), until(3.95) runs for about 2.9 s.
    auto until = [&](double s) { h.stepSeconds(t0 + s - h.engine().time().time); };
    until(1.05);
    // Both kinds' flags must be off during the intro and on again after it, whichever level is
    // played.
    EXPECT_FALSE(SetactiveUpdateControl::UpdateEnableBool);
    EXPECT_FALSE(SetActiveUpdateControl_PhotoLevel::UpdateEnableBool);
    // This check and the next lie 0.05 s either side of second 4, so resuming too early fails as
    // well as resuming too late.
    until(3.95);
    EXPECT_FALSE(k.streamRuns());
    until(4.05);
    EXPECT_TRUE(k.streamRuns()) << "firing did not resume at second 4";
    EXPECT_TRUE(SetactiveUpdateControl::UpdateEnableBool);
    EXPECT_TRUE(SetActiveUpdateControl_PhotoLevel::UpdateEnableBool);
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, WalkingCannonKinds, ::testing::ValuesIn(kCannonKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc::test
