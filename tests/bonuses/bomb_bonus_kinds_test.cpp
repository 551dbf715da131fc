// The bomb bonus written once for both level kinds: each launcher holds its
// own kind's cannon, announces and holds the standing bombs as its kind says,
// keeps its shot flag where its kind keeps it; each bonus bomb takes its own
// kind's boxes and frees its own kind's cannon.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "bonuses/blast.h"
#include "bonuses/bomb_bonus.h"
#include "bonuses/standing_bomb.h"
#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "platform/core/scene_library.h"
#include "presentation/announcements.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// A piece of an object list without its brackets, so that each test can append its own objects.
// The floor's top lies at y = 0 (centre -0.5, height 1). The children u0 and p0 are what the tests
// look at: an inactive child means that kind's cannon is held.
constexpr const char* kHolders = R"(
  {"name": "Floor", "tag": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "Update", "components": [{"type": "SetactiveUpdateControl"}], "children": [{"name": "u0"}]},
  {"name": "UpdatePhoto", "components": [{"type": "SetActiveUpdateControl_PhotoLevel"}], "children": [{"name": "p0"}]})";

// One row of the launcher test. The flags are references to the class-wide values themselves, so a
// test reads their present state and not a copy made when the table was built.
struct LauncherKind {
    const char* component;
    const char* templateField;  // the scene value of BonusBombPrefab
    const char* pressArg;       // the press's argument, if the operation takes one
    ClassWide<bool>& ownStartBonusShot;
    ClassWide<bool>& otherStartBonusShot;
    bool photo;
};

// Failures name the kind rather than its bytes.
void PrintTo(const LauncherKind& k, std::ostream* os) { *os << k.component; }

// The rows differ in form as well as in name: ShotBonus takes a list of templates and a press
// argument, the photo kind a single template and no argument. The two start flags change places,
// so each row checks that the other kind's flag stays down.
const LauncherKind kLauncherKinds[] = {
    {"ShotBonus", R"(["thrown"])", R"(, "arg": 0)", ShotBonus::StartBonusShot, ShotBonus_PhotoLevel::StartBonusShot,
     false},
    {"ShotBonus_PhotoLevel", R"("thrown")", "", ShotBonus_PhotoLevel::StartBonusShot, ShotBonus::StartBonusShot,
     true},
};

class BombLauncherKinds : public ::testing::TestWithParam<LauncherKind> {};

// Follows one bonus from the button to the throw: the state is checked one second after the tap,
// while the countdown runs, and again once the bomb has left the launcher.
TEST_P(BombLauncherKinds, TheCountdownHoldsItsOwnKindsCannonAndAnnouncesAndHoldsBombsAsItsKindSays) {
    const LauncherKind& k = GetParam();
    Harness h(gameAssets());
    // The name ties three places together: the table's templateField refers to "thrown", and the
    // copy is later looked for as "thrown(Clone)".
    h.engine().scenes().addTemplate("thrown", R"({"object": {"name": "thrown", "components": [
        {"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "mass": 1}]}})");
    h.loadString(std::string(R"({"objects": [)") + kHolders + R"(,
      {"name": "Launcher", "position": [0, 3, 0], "components": [{"type": ")" + k.component +
                     R"(", "BonusBombPrefab": )" + k.templateField + R"(}], "children": [{"name": "Marker", "active": false}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Fire", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [
          {"target": "/Launcher", "component": ")" + k.component + R"(", "op": "InstBonusBomb")" + k.pressArg +
                     R"(}]}]}]}]})");
    h.step();
    // Both drivers are taken by reference here, while they are active, and read through these
    // references after one has been switched off.
    GameObject& standardDriver = *h.obj("Update").child(0);
    GameObject& photoDriver = *h.obj("UpdatePhoto").child(0);
    // A value that is no announced line, so that the check after the tap can tell whether the
    // launcher wrote one. The photo kind must leave it at -1.
    TextUIcontrol::ChildInt = -1;
    // Both flags must start true, or finding one false after the tap would prove nothing.
    ASSERT_TRUE(bomb::oneToch.get() && BombPhotoLevel::oneToch.get());

    h.tap("Canvas/Fire");
    h.stepSeconds(1.0);
    EXPECT_TRUE(k.ownStartBonusShot.get());
    EXPECT_FALSE(k.otherStartBonusShot.get());
    EXPECT_TRUE(h.obj("Launcher").child(0)->activeSelf()) << "the marker";
    // With k.photo false the standard driver must be off and the photo driver on; with k.photo
    // true it is the other way round. The two UpdateEnableBool flags must agree with their
    // drivers.
    EXPECT_EQ(standardDriver.activeSelf(), k.photo) << "the standard cannon";
    EXPECT_EQ(photoDriver.activeSelf(), !k.photo) << "the photo cannon";
    EXPECT_EQ(SetactiveUpdateControl::UpdateEnableBool.get(), k.photo);
    EXPECT_EQ(SetActiveUpdateControl_PhotoLevel::UpdateEnableBool.get(), !k.photo);
    EXPECT_EQ(TextUIcontrol::ChildInt.get(), k.photo ? -1 : ShotBonus::kBombBonusLine) << "the announcement";
    EXPECT_EQ(BombPhotoLevel::oneToch.get(), !k.photo) << "the photo bombs wait only for the photo shot";
    EXPECT_TRUE(bomb::oneToch.get());

    // Gathered over the frames, because the flag may be up for a short while and down again by the
    // time the bomb is found.
    bool sharedFlagSeen = false;
    GameObject* made = nullptr;
    // Ends at the first frame with a copy, or after 300 steps, so a launcher that never throws
    // fails the test and does not hang it.
    for (int i = 0; i < 300 && !made; ++i) {
        h.step();
        sharedFlagSeen = sharedFlagSeen || ShotBonus::ShotBombBool.get();
        made = h.engine().find("thrown(Clone)");
    }
    // One more frame is watched, in case the flag goes up just after the copy appears.
    h.step();
    sharedFlagSeen = sharedFlagSeen || ShotBonus::ShotBombBool.get();
    ASSERT_NE(made, nullptr) << "nothing was thrown";
    h.step(3);  // the throw comes at the next physics step
    EXPECT_EQ(sharedFlagSeen, !k.photo) << "the photo launcher keeps its shot flag to itself";
    // A bomb still in the launcher would have a parent; the throw leaves it at the top of the
    // scene.
    EXPECT_EQ(made->parent(), nullptr) << "not thrown";
    EXPECT_FALSE(k.ownStartBonusShot.get());
    EXPECT_TRUE(BombPhotoLevel::oneToch.get());
    EXPECT_EQ(standardDriver.activeSelf(), k.photo) << "the cannon waits for the bomb's blast";
}

// The component names double as test names, so they must stay unique and free of punctuation other
// than underscores.
INSTANTIATE_TEST_SUITE_P(BothLevelKinds, BombLauncherKinds, ::testing::ValuesIn(kLauncherKinds),
                         [](const auto& info) { return std::string(info.param.component); });

// One row of the blast test: the same two boxes stand in both rows, and takenBox and keptBox say
// which must go and which must stay.
struct BlastBombKindCase {
    const char* component;
    const char* takenBox;
    const char* keptBox;
    bool photo;
};

// Failures name the kind rather than its bytes.
void PrintTo(const BlastBombKindCase& k, std::ostream* os) { *os << k.component; }

// The rows mirror each other, so a bomb that took both boxes, or neither, fails in both.
const BlastBombKindCase kBlastBombKinds[] = {
    {"BonusBomb", "StandardBox", "PhotoBox", false},
    {"BonusBomb_PhotoLevel", "PhotoBox", "StandardBox", true},
};

// Starts with a comma because it is appended to kHolders. With a height of 1 and its centre at y =
// 0.5 the box stands exactly on the floor.
std::string box(const char* name, const char* layer, float x) {
    return std::string(R"(, {"name": ")") + name + R"(", "layer": ")" + layer + R"(", "position": [)" +
           std::to_string(x) + R"(, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})";
}

class BlastBombKinds : public ::testing::TestWithParam<BlastBombKindCase> {};

TEST_P(BlastBombKinds, TheBlastTakesItsOwnKindsBoxesAndFreesItsOwnKindsCannon) {
    const BlastBombKindCase& k = GetParam();
    Harness h(gameAssets());
    h.engine().scenes().addTemplate("blast_bomb", std::string(R"({"object": {"name": "blast_bomb", "components": [
        {"type": "SphereCollider", "radius": 0.4}, {"type": "Rigidbody", "mass": 1},
        {"type": "BoxCollider", "isTrigger": true, "enabled": false, "size": [6, 4, 6]},
        {"type": ")") + k.component + R"("}], "children": [{"name": "Explosion", "active": false}]}})");
    h.loadString(std::string(R"({"objects": [)") + kHolders + box("StandardBox", "redANDgreenANDyellowBoxes", 1.8) +
                     box("PhotoBox", "PhotoBoxes", -1.8) + "]}",
                 "bombs");
    h.step();
    // As the launchers leave them: both cannons held.
    holdStandardCannon(true);
    // With both held, a driver found active at the end can only have been freed during the blast,
    // and the other must still be off.
    holdPhotoCannon(true);
    // Dropped from 1.5 with a radius of 0.4, the bomb falls about 1.1 before it touches the floor.
    // The quaternion has w first, so this is no rotation.
    GameObject* made = h.engine().instantiate("blast_bomb", glm::vec3(0, 1.5f, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    // Both bomb kinds are reached through the shared BlastBomb type, so the test needs no branch
    // for the kind.
    auto* blast = made->getComponent<BlastBomb>();
    // OneShot turns false when the bomb touches down; the limit of 200 steps turns a bomb that
    // never lands into a failure.
    for (int i = 0; i < 200 && blast->OneShot; ++i) h.step();
    ASSERT_FALSE(blast->OneShot) << "the bomb never touched the floor";
    // Gives the blast time to take its box and free the cannon before the scene is read.
    h.stepSeconds(0.3);
    EXPECT_EQ(h.engine().find(k.takenBox), nullptr) << "its own kind's box stands";
    EXPECT_NE(h.engine().find(k.keptBox), nullptr) << "the other kind's box went";
    EXPECT_EQ(h.obj("Update").child(0)->activeSelf(), !k.photo) << "the standard cannon";
    EXPECT_EQ(h.obj("UpdatePhoto").child(0)->activeSelf(), k.photo) << "the photo cannon";
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, BlastBombKinds, ::testing::ValuesIn(kBlastBombKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
