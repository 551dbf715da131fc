// The photo levels' result: the rating shared with the standard win window,
// the photo unlock and star keys, the photo menu's star rows, and the photo
// holder's floor choice.
#include <string>

#include <gtest/gtest.h>

#include "core/progress_fixture.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "presentation/camera_control.h"
#include "shooting/boxes_count.h"
#include "shooting/level_fixture.h"
#include "shooting/level_result.h"
#include "support/harness.h"

using namespace cc;
using cc::test::activeChildren;
using cc::test::Harness;

namespace {

// A win window whose star row (of the given rating) carries five stars and the coin text at child 5.
std::string winWindow(const std::string& rating) {
    return R"({"objects": [
  {"name": "Win", "active": false, "children": [
    {"name": "StarRow", "components": [{"type": ")" + rating + R"("}], "children": [
      {"name": "S0", "active": false}, {"name": "S1", "active": false}, {"name": "S2", "active": false},
      {"name": "S3", "active": false}, {"name": "S4", "active": false},
      {"name": "Coins", "children": [{"name": "Text", "components": [{"type": "Text", "text": "+0"}]}]}]}]}]})";
}

// Opens the win window of `scene` after `seconds` on the level clock for `boxes` boxes; the stars shown.
int winLevel(Harness& h, const std::string& rating, const std::string& scene, float seconds, int boxes) {
    h.loadString(winWindow(rating), scene);
    h.step();
    BoxesCount::StartCountBoxes = boxes;
    CameraControl::TimeLevel = seconds;
    cc::test::objectAt(h.engine(), "Win").setActive(true);
    h.step();
    return activeChildren(h.obj("Win/StarRow")) - 1;
}

struct RatingCase {
    const char* rating;
    const LevelResultKind* kind;
    const char* scene;       // the newest unlocked level of the kind
    const char* unlockKey;
};

}  // namespace

TEST(PhotoResult, FiveSecondsABoxGiveThreeStarsAndThreeCoinsInBothKinds) {
    for (const RatingCase& c : {RatingCase{"starsRecords", &starsRecords::kKind, "1", "CountLevelsUnlock"},
                                RatingCase{"StarsRecords_PhotoLevel", &StarsRecords_PhotoLevel::kKind, "1_Photo",
                                           "CountLevelsUnlock_PhotoLevels"}}) {
        SCOPED_TRACE(c.rating);
        Harness h(cc::test::gameAssets());
        h.prefs().setInt("CointsPrefs", 7);
        EXPECT_EQ(winLevel(h, c.rating, c.scene, 35.0f, 7), 3);
        EXPECT_EQ(c.kind->rateStar->get(), 3);
        EXPECT_EQ(c.kind->CointsPoints->get(), 3);
        EXPECT_EQ(h.obj("Win/StarRow/Coins/Text").getComponent<Text>()->getText(), "+3");
        EXPECT_EQ(h.prefs().getInt("CointsPrefs"), 10);
        // Each kind unlocks by its own key: the missing key counts as level 1 unlocked.
        EXPECT_EQ(h.prefs().getInt(c.unlockKey), 2);
        EXPECT_EQ(h.prefs().getInt(c.scene), 3);
        EXPECT_EQ(c.kind->wonScene->get(), c.scene);
    }
}

TEST(PhotoResult, TheNewestPhotoLevelUnlocksTheNextAndAnOlderOnesStarsAreStoredByItsMenuRow) {
    Harness h(cc::test::gameAssets());
    h.prefs().setInt("CountLevelsUnlock_PhotoLevels", 4);
    h.prefs().setInt("CountLevelsUnlock", 9);
    EXPECT_EQ(winLevel(h, "StarsRecords_PhotoLevel", "4_Photo", 18.0f, 6), 3);
    EXPECT_EQ(h.prefs().getInt("4_Photo"), 3);
    EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock_PhotoLevels"), 5);
    EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock"), 9) << "the standard levels' count is not the photo one";
    EXPECT_FALSE(h.prefs().hasKey("4")) << "nor their stars";

    // An older photo level: coins, but no stars stored and nothing unlocked ...
    EXPECT_EQ(winLevel(h, "StarsRecords_PhotoLevel", "2_Photo", 6.0f, 6), 5);
    EXPECT_FALSE(h.prefs().hasKey("2_Photo"));
    EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock_PhotoLevels"), 5);
    // ... until the photo level menu shows its row.
    h.load("MenuPhotoLevels");
    h.step(2);
    EXPECT_EQ(h.prefs().getInt("2_Photo"), 5);
    GameObject* row = nullptr;
    GameObject& list = h.obj("Canvas/LevelsView/List");
    for (size_t i = 0; i < list.childCount(); ++i)
        if (list.child(i)->name() == "2_Photo") row = list.child(i)->findChild("Stars");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(activeChildren(*row), 5);
    // The standard menu's rows read the standard rating, which this run never set.
    EXPECT_EQ(starsRecords::rateStar, 0);
}

struct PhotoFloorCase {
    int memoryMb;
    int storedChoice;  // -1: no key
    bool mirror;
};

TEST(PhotoResult, ThePhotoHolderPicksTheMirrorFloorAbove2800MegabytesWithNoStoredChoice) {
    for (const PhotoFloorCase& c : {PhotoFloorCase{2800, -1, false}, PhotoFloorCase{2801, -1, true},
                                    PhotoFloorCase{8000, 0, false}, PhotoFloorCase{1000, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.memoryMb << " MB, key " << c.storedChoice);
        Harness h(cc::test::gameAssets());
        h.device().setSystemMemoryMb(c.memoryMb);
        if (c.storedChoice >= 0) h.prefs().setInt("MirrorReflections_Bool", c.storedChoice);
        h.loadString(cc::test::photoRigLevel(1), "1_Photo");
        h.step();
        GameObject& floors = cc::test::objectAt(h.engine(), "PhotoLevel/UpdateControlHolder/Floors");
        EXPECT_EQ(floors.child(0)->activeSelf(), c.mirror);
        EXPECT_EQ(floors.child(1)->activeSelf(), !c.mirror);
    }
}
