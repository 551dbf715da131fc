// The bonus panel switch written once for both level kinds: each panel hides
// on its own kind's firing hold and keeps its own class-wide fields.
#include <string>

#include <gtest/gtest.h>

#include "bonuses/bonus_stock.h"
#include "photo/photo_update_control.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// As references, the flags can be switched through a const PanelKind, and the handles show what
// the component has stored by the time they are read.
struct PanelKind {
    const char* component;
    ClassWide<Handle<GameObject>>& tr;
    ClassWide<Handle<GameObject>>& walkingButton;
    ClassWide<bool>& ownFlag;
    ClassWide<bool>& otherFlag;
    ClassWide<Handle<GameObject>>& otherTr;
};

// Each row's other fields are the next row's own, so a mix-up between the kinds fails whichever
// way it goes.
const PanelKind kPanelKinds[] = {
    {"SetActiveBonusButtons", SetActiveBonusButtons::tr, SetActiveBonusButtons::ButtonCannonWallked,
     SetactiveUpdateControl::UpdateEnableBool, SetActiveUpdateControl_PhotoLevel::UpdateEnableBool,
     SetActiveBonusButtons_PhotoLevel::tr},
    {"SetActiveBonusButtons_PhotoLevel", SetActiveBonusButtons_PhotoLevel::tr,
     SetActiveBonusButtons_PhotoLevel::ButtonCannonWallked, SetActiveUpdateControl_PhotoLevel::UpdateEnableBool,
     SetactiveUpdateControl::UpdateEnableBool, SetActiveBonusButtons::tr},
};

class BonusPanelKinds : public ::testing::TestWithParam<PanelKind> {};

TEST_P(BonusPanelKinds, ThePanelHidesOnlyOnItsOwnKindsFiringHold) {
    const PanelKind& k = GetParam();
    Harness h;
    // The panel starts hidden, so finding it active proves that the component showed it. Index 1
    // picks the panel's second child, Walk, and not b0.
    h.loadString(std::string(R"({"objects": [{"name": "Bonuses", "components": [
        {"type": ")") + k.component + R"(", "IndexCannonWallkedButton": 1}],
      "children": [{"name": "Panel", "active": false, "children": [{"name": "b0"}, {"name": "Walk"}]}]}]})");
    h.stepSeconds(0.25);
    GameObject& panel = h.obj("Bonuses/Panel");
    EXPECT_TRUE(panel.activeSelf());
    // The first get() reads the handle from the class-wide field, the second the object behind it.
    // The other kind's handle must stay null, as the scene has no component of that kind.
    EXPECT_EQ(k.tr.get().get(), h.engine().find("Bonuses"));
    EXPECT_EQ(k.walkingButton.get().get(), h.engine().find("Bonuses/Panel/Walk"));
    EXPECT_EQ(k.otherTr.get().get(), nullptr);

    k.ownFlag = false;
    h.stepSeconds(0.25);
    EXPECT_FALSE(panel.activeSelf()) << "shown while its own kind's cannon is held";
    // Both flags change together, so the panel can only come back if its own flag alone decides.
    k.ownFlag = true;
    k.otherFlag = false;
    h.stepSeconds(0.25);
    EXPECT_TRUE(panel.activeSelf()) << "hidden by the other kind's hold";
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, BonusPanelKinds, ::testing::ValuesIn(kPanelKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
