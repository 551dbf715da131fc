/*
 * Loads the animation data from the library's default folder and plays one of its controllers. The
 * first test walks the folder and sorts files by suffix, so a new controller or clip is covered
 * without a change here. The second steps the popup controller by hand, with no scene, through
 * opening and closing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/anim_data_error.h"
#include "platform/anim/animation_library.h"
#include "platform/anim/animator_runtime.h"

namespace cc {
namespace {

// Every controller and clip the game ships must load; a typo in one would otherwise only
// show when a scene that uses it is opened.
TEST(AnimationAssets, EveryShippedControllerAndClipLoads) {
    AnimationLibrary library({AnimationLibrary::defaultDirectory()});
    int controllers = 0, clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AnimationLibrary::defaultDirectory())) {
        const std::string file = entry.path().filename().string();
        // Turns a file name into the name the library looks up: "popup.controller.json" becomes
        // "popup".
        auto stripped = [&](const std::string& suffix) { return file.substr(0, file.size() - suffix.size()); };
        try {
            if (file.ends_with(".controller.json")) {
                ASSERT_TRUE(library.controller(stripped(".controller.json")));
                ++controllers;
            } else if (file.ends_with(".clip.json")) {
                ASSERT_NE(library.clip(stripped(".clip.json")), nullptr);
                ++clips;
            } else {
                ADD_FAILURE() << "unexpected file in the animation folder: " << file;
            }
        } catch (const AnimDataError& e) {
            // Caught inside the loop, so one broken file is reported and the remaining ones are
            // still tried.
            ADD_FAILURE() << e.what();
        }
    }
    // An empty folder would skip the loop and pass unnoticed without these two counts.
    EXPECT_GT(controllers, 0);
    EXPECT_GT(clips, 0);
}

TEST(AnimationAssets, PopupOpensAndClosesThroughItsStates) {
    AnimationLibrary library({AnimationLibrary::defaultDirectory()});
    AnimatorRuntime popup(library.controller("popup"));
    AnimatorOutput out;
    popup.update(0.01f, out);
    EXPECT_EQ(popup.currentStateName(), "closed");
    popup.setBool("open", true);
    popup.update(0.01f, out);
    EXPECT_EQ(popup.currentStateName(), "opening");
    // Thirty updates of 0.01 s give the opening 0.3 s to finish and move on by itself.
    for (int i = 0; i < 30; ++i) popup.update(0.01f, out);
    EXPECT_EQ(popup.currentStateName(), "opened");
    // With no output values the loop below would compare nothing and still pass.
    ASSERT_FALSE(out.values.empty());
    for (const auto& v : out.values)
        if (v.property == AnimProperty::Alpha) {
            EXPECT_FLOAT_EQ(v.value[0], 1.0f);
        }
    popup.setBool("open", false);
    for (int i = 0; i < 30; ++i) popup.update(0.01f, out);
    EXPECT_EQ(popup.currentStateName(), "closed");
}

}  // namespace
}  // namespace cc
