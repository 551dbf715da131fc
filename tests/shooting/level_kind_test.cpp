/*
 * Checks that the exact name of a level's box root decides its kind, and that the kind decides
 * which update-control holder the cannon hold drives. The first test runs the name lookup alone.
 * The second loads a scene with both holders, lets the box root's name settle the running kind
 * during one step, then holds and releases the cannon and reads both class-wide flags and both
 * child objects.
 */
#include <string>

#include <gtest/gtest.h>

#include "bonuses/blast.h"
#include "photo/photo_update_control.h"
#include "shooting/boxes_count.h"
#include "shooting/level_kind.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc::test {
namespace {

TEST(LevelKind, TheBoxRootNameTellsTheKind) {
    struct Case {
        const char* root;
        LevelKind kind;
    };
    // The match is on the whole name and on case: "allBoxes_Photo" and "AllBoxes" both fall to
    // Other.
    for (Case c : {Case{"allBoxes", LevelKind::Standard}, Case{"allBoxes_PhotoLevel", LevelKind::Photo},
                   Case{"allBoxes_Photo", LevelKind::Other}, Case{"", LevelKind::Other},
                   Case{"AllBoxes", LevelKind::Other}}) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(levelKindOfBoxRoot(c.root), c.kind);
    }
}

// Both update-control holders are in the scene, so only the kind can pick the one the cannon hold drives.
std::string levelWithBothHolders(const std::string& root) {
    return R"({"objects": [
      {"name": ")" + root + R"(", "components": [{"type": "BoxesCount"}], "children": [{"name": "g0"}]},
      {"name": "Update", "components": [{"type": "SetactiveUpdateControl"}], "children": [{"name": "u0"}]},
      {"name": "UpdatePhoto", "components": [{"type": "SetActiveUpdateControl_PhotoLevel"}],
       "children": [{"name": "p0"}]}]})";
}

TEST(LevelKind, TheRunningLevelsCannonHoldDrivesItsOwnHolder) {
    for (bool photo : {false, true}) {
        SCOPED_TRACE(photo ? "photo" : "standard");
        Harness h;
        resetAllClassWide();
        h.loadString(levelWithBothHolders(photo ? "allBoxes_PhotoLevel" : "allBoxes"));
        h.step();
        EXPECT_EQ(runningLevelKind(), photo ? LevelKind::Photo : LevelKind::Standard);
        EXPECT_EQ(photoLevelRunning(), photo);

        // Only the running kind's holder may react. With photo true, the standard flag and root
        // 1's child stay on while the photo flag and root 2's child go off.
        holdCannon(true);
        EXPECT_EQ(SetactiveUpdateControl::UpdateEnableBool.get(), photo);
        EXPECT_EQ(SetActiveUpdateControl_PhotoLevel::UpdateEnableBool.get(), !photo);
        EXPECT_EQ(h.engine().roots()[1]->child(0)->activeSelf(), photo);
        EXPECT_EQ(h.engine().roots()[2]->child(0)->activeSelf(), !photo);
        holdCannon(false);
        EXPECT_TRUE(SetactiveUpdateControl::UpdateEnableBool.get());
        EXPECT_TRUE(SetActiveUpdateControl_PhotoLevel::UpdateEnableBool.get());
    }
}

}  // namespace
}  // namespace cc::test
