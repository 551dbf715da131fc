/*
 * Follows the picture permission through a refusal and a grant. The first test taps the windows'
 * buttons and reads what is visible and what is stored; the second answers the permission service
 * directly and watches the scene name. Both skip the fixture's start, because it stores a granted
 * answer before loading.
 */
#include <gtest/gtest.h>

#include "photo/capture/permissions.h"
#include "photo/capture_fixture.h"

namespace cc::test {
namespace {

// A path that finds nothing counts as hidden, the same as an inactive object.
bool shown(Harness& h, const std::string& path) {
    GameObject* o = h.engine().find(path);
    return o && o->activeInHierarchy();
}

TEST(CapturePermission, RefusedTheSceneWaitsOnItsWindowAndAllowingThereReloadsIntoTheGallery) {
    CaptureScene s("capture-permission");
    s.h.load("ChangeUserTexture");
    s.h.step(2);
    EXPECT_TRUE(shown(s.h, "PicturePermissionWindow"));
    EXPECT_TRUE(shown(s.h, "Canvas/Permissions/WindowIfNoPermissions"));
    s.h.tap("PicturePermissionWindow/Backdrop/Panel/Refuse");
    s.h.step(2);
    // The default of -1 tells a stored refusal, 0, from no answer at all.
    EXPECT_EQ(s.h.prefs().getInt(PicturePermission::kAnswerKey, -1), 0);
    EXPECT_FALSE(shown(s.h, "PicturePermissionWindow"));
    EXPECT_FALSE(shown(s.h, "PictureGallery"));
    s.h.stepSeconds(3.1);
    EXPECT_TRUE(shown(s.h, "Canvas/FocusHint/Text"));
    EXPECT_TRUE(shown(s.h, "Canvas/Permissions/WindowIfNoPermissions"));
    EXPECT_FALSE(s.h.prefs().hasKey(kUserAuthorizedKey));
    s.h.tap("Canvas/Permissions/WindowIfNoPermissions/Panel/Allow");
    s.h.step(3);
    EXPECT_FALSE(CanvasCorrect::OneCall);
    EXPECT_EQ(s.h.prefs().getInt(kUserAuthorizedKey, 0), 1);
    EXPECT_FALSE(shown(s.h, "Canvas/Permissions/WindowIfNoPermissions"));
    EXPECT_TRUE(shown(s.h, "PictureGallery"));
}

TEST(CapturePermission, TheCheckAsksEverySecondAndLoadsTheCaptureSceneOnceAllowed) {
    CaptureScene s("capture-check");
    s.h.loadString(R"({"objects": [{"name": "Ask", "active": false, "components": [{"type": "PermissionsCheck"}],
                                    "children": [{"name": "Hint", "active": false}]}]})",
                   "3_Photo");
    s.h.step();
    GameObject* ask = nullptr;
    for (auto& root : s.h.engine().roots())
        if (root->name() == "Ask") ask = root.get();
    ASSERT_NE(ask, nullptr);
    // The root is loaded inactive, so this is the moment the check begins and the permission is
    // asked for.
    ask->setActive(true);
    EXPECT_TRUE(s.permission.asking());
    // Slightly over the one-second interval, so a check has run before the assertions.
    s.h.stepSeconds(1.05);
    EXPECT_TRUE(ask->child(0)->activeSelf());
    EXPECT_EQ(s.h.engine().sceneName(), "3_Photo");
    s.permission.answer(true);
    s.h.stepSeconds(1.05);
    EXPECT_EQ(s.h.engine().sceneName(), "ChangeUserTexture");
}

}  // namespace
}  // namespace cc::test
