/*
 * Checks that the option for shape marks reaches the materials and the HUD: circle 1, triangle 2,
 * square 3 and 0 for no mark, read from the _MarkShape material parameter. One test stores the
 * preference before a level loads; the other taps the main menu switch and reads the result
 * without a reload.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "presentation/colour_marks.h"
#include "support/harness.h"

namespace cc::test {
namespace {

float markOf(Harness& h, const char* material) {
    return h.engine().system<RenderSystem>()->materials().get(material)->getFloat("_MarkShape");
}

// The shape every box of the scene is drawn with, by its tag.
std::map<std::string, std::set<float>> boxMarks(Harness& h) {
    // Duplicates collapse in the set, so a tag whose boxes share one shape ends up with a single
    // value. A tag without rendered boxes gets no entry at all, which the size check below relies
    // on.
    std::map<std::string, std::set<float>> out;
    for (const char* tag : {"redBoxes", "greenBoxes", "blueBoxes"})
        for (GameObject* box : h.engine().findAllWithTag(tag))
            if (auto* r = box->getComponent<MeshRenderer>()) out[tag].insert(r->material()->getFloat("_MarkShape"));
    return out;
}

TEST(ColourMarks, BoxesBallsAndCountersCarryTheShapesOnlyWhileTheOptionIsOn) {
    const std::string counters = "StandardLevel/Canvas/HudImages/BoxCounters/";
    // The last pass is off again after one that was on, so a mark carried over between harnesses
    // would be caught.
    for (bool on : {false, true, false}) {
        Harness h(gameAssets());
        // Stored before the level loads, so the level comes up with the choice already made.
        h.prefs().setInt(ColourMarks::kPrefsKey, on ? 1 : 0);
        h.load("3");
        h.step();
        const float circle = on ? 1.0f : 0.0f, triangle = on ? 2.0f : 0.0f, square = on ? 3.0f : 0.0f;
        const auto boxes = boxMarks(h);
        ASSERT_EQ(boxes.size(), 3u) << "level 3 has boxes of all three colours";
        EXPECT_EQ(boxes.at("redBoxes"), std::set<float>{circle});
        EXPECT_EQ(boxes.at("greenBoxes"), std::set<float>{triangle});
        EXPECT_EQ(boxes.at("blueBoxes"), std::set<float>{square});
        EXPECT_EQ(markOf(h, "BallRed"), circle);
        EXPECT_EQ(markOf(h, "BallGreen"), triangle);
        EXPECT_EQ(markOf(h, "BallBlue"), square);
        EXPECT_EQ(markOf(h, "BoxStone"), 0.0f);
        for (const char* c : {"RedCounter", "GreenCounter", "BlueCounter"}) {
            // With the option off the mark may be absent or merely inactive; both count as not
            // shown.
            GameObject* mark = h.engine().find(counters + c + "/Icon/Mark");
            EXPECT_EQ(mark != nullptr && mark->activeInHierarchy(), on) << c;
        }
    }
}

TEST(ColourMarks, TheMainMenuSwitchStoresTheChoiceAndShowsItAtOnce) {
    Harness h(gameAssets());
    h.load("MainMenu");
    h.step();
    EXPECT_EQ(markOf(h, "BoxRed"), 0.0f) << "off by default";
    h.tap(std::string("Canvas/SettingsButton"));
    h.tap(std::string("Canvas/Settings/Panel/ColourMarksToggle"));
    EXPECT_EQ(h.prefs().getInt(ColourMarks::kPrefsKey), 1);
    // The menu's own boxes behind the panel show it at once.
    EXPECT_EQ(markOf(h, "BoxRed"), 1.0f);
    EXPECT_EQ(markOf(h, "BoxBlue"), 3.0f);
    // A second tap on the same toggle must undo both the stored value and the marks.
    h.tap(std::string("Canvas/Settings/Panel/ColourMarksToggle"));
    EXPECT_EQ(h.prefs().getInt(ColourMarks::kPrefsKey), 0);
    EXPECT_EQ(markOf(h, "BoxGreen"), 0.0f);
}

}  // namespace
}  // namespace cc::test
