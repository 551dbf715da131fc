// The standing bomb written once for both level kinds: each kind's blast takes
// its own box layer, holds its own update-control object for its own span, and
// leaves its own class-wide fields as its routine says.
#include <string>

#include <gtest/gtest.h>

#include "bonuses/bonus_fixture.h"
#include "bonuses/standing_bomb.h"
#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "shooting/update_control.h"

namespace cc::test {
namespace {

// Runs one bomb level once for each row of the table, so both kinds of standing bomb face the same
// scene and only the row's values set what is expected. The level holds a box on each kind's layer
// and both update-control objects, so a blast that acts on the wrong kind shows up. In each test
// the ball falls on the bomb, the lit fuse shows as oneToch turning false, and the later checks
// wait from that moment.
struct BombKind {
    const char* component;
    // A reference to the live class-wide field, so each get() reads the value as it stands then,
    // not as it stood when the table was built.
    ClassWide<bool>& oneToch;
    const char* takenBox;  // on the kind's own box layer
    const char* keptBox;   // on the other kind's
    bool photo;
    double holderBackAt;  // seconds after the fuse is lit
};

const BombKind kBombKinds[] = {
    {"bomb", bomb::oneToch, "StandardBox", "PhotoBox", false, 5.1},
    {"BombPhotoLevel", BombPhotoLevel::oneToch, "PhotoBox", "StandardBox", true, 9.1},
};

std::string box(const char* name, const char* layer, float x) {
    return std::string(R"({"name": ")") + name + R"(", "layer": ")" + layer + R"(", "position": [)" +
           std::to_string(x) + R"(, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "mass": 1}]})";
}

// The trigger box reaches from -3 to 3 in x, and the two boxes fill 1.3 to 2.3 on either side, so
// position cannot tell them apart and the layer has to.
std::string bombLevel(const char* component) {
    return std::string(R"({"objects": [
      {"name": "Floor", "tag": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
      {"name": "Update", "components": [{"type": "SetactiveUpdateControl"}], "children": [{"name": "u0"}]},
      {"name": "UpdatePhoto", "components": [{"type": "SetActiveUpdateControl_PhotoLevel"}], "children": [{"name": "p0"}]},
      {"name": "Bomb", "position": [0, 0.65, 0], "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "material": "BombBody"},
        {"type": "CapsuleCollider", "radius": 0.65, "height": 1.3},
        {"type": "BoxCollider", "isTrigger": true, "enabled": false, "size": [6, 4, 6]},
        {"type": ")") + component + R"("}],
       "children": [{"name": "Explosion", "active": false}, {"name": "Fuse", "active": false}]},
      )" + box("StandardBox", "redANDgreenANDyellowBoxes", 1.8) + ", " + box("PhotoBox", "PhotoBoxes", -1.8) + R"(,
      {"name": "Ball", "layer": "balls", "position": [0.3, 2.4, 0], "scale": [0.5, 0.5, 0.5],
       "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "mass": 1}]}]})";
}

class StandingBombKinds : public ::testing::TestWithParam<BombKind> {};

TEST_P(StandingBombKinds, TheBlastTakesItsOwnLayerAndHoldsItsOwnUpdateControlForItsOwnSpan) {
    const BombKind& k = GetParam();
    Harness h(gameAssets());
    h.loadString(bombLevel(k.component), "bombs");
    h.step();
    GameObject& standardDriver = *h.obj("Update").child(0);
    GameObject& photoDriver = *h.obj("UpdatePhoto").child(0);
    // The wait needs the flag to be true once the level is loaded. It ends at the touch or after
    // 120 steps, and the assertion below tells the two apart.
    for (int i = 0; i < 120 && k.oneToch.get(); ++i) h.step();
    ASSERT_FALSE(k.oneToch.get()) << "the ball never lit the fuse";
    const double litAt = h.engine().time().realTime;

    h.step();
    // For the standard bomb photo is false, so the standard object must be off and the photo one
    // on; for the photo bomb it is the reverse.
    EXPECT_EQ(standardDriver.activeSelf(), k.photo) << "the standard update control";
    EXPECT_EQ(photoDriver.activeSelf(), !k.photo) << "the photo update control";
    // The photo routine switches its object off without touching the firing flag.
    EXPECT_EQ(SetactiveUpdateControl::UpdateEnableBool.get(), k.photo);
    EXPECT_TRUE(SetActiveUpdateControl_PhotoLevel::UpdateEnableBool.get());

    h.stepSeconds(2.5);
    EXPECT_EQ(h.engine().find(k.takenBox), nullptr) << "its own layer's box stands";
    EXPECT_NE(h.engine().find(k.keptBox), nullptr) << "the other kind's box went";

    GameObject& heldDriver = k.photo ? photoDriver : standardDriver;
    while (!heldDriver.activeSelf() && h.engine().time().realTime - litAt < 12.0) h.step();
    // If the held object never comes back, the loop gives up at 12 seconds, which is far from both
    // 5.1 and 9.1, so this check fails instead of hanging.
    EXPECT_NEAR(h.engine().time().realTime - litAt, k.holderBackAt, 0.1);
}

TEST_P(StandingBombKinds, OnlyTheStandardBombRearmsTheOthersWhenItsRoutineEnds) {
    const BombKind& k = GetParam();
    Harness h(gameAssets());
    h.loadString(bombLevel(k.component), "bombs");
    for (int i = 0; i < 120 && k.oneToch.get(); ++i) h.step();
    ASSERT_FALSE(k.oneToch.get());
    h.stepSeconds(13.0);
    EXPECT_EQ(h.engine().find("Bomb"), nullptr) << "the bomb outlived its routine";
    // After the 13 seconds the standard bomb's flag is true again, while the photo bomb's stays
    // false.
    EXPECT_EQ(k.oneToch.get(), !k.photo);
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, StandingBombKinds, ::testing::ValuesIn(kBombKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
