// The present written once for both level kinds: each kind's menu scene,
// keys, children, caption and stock-label flag, and the one rule both keep:
// only the tap on a ready present pays the counters.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bonuses/bonus_stock.h"
#include "bonuses/present_timer.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Runs the same four checks on both kinds of present, with each row of a table supplying the
// names, keys and flags that differ. A row goes through presentMenu to become a small scene, which
// is loaded under a menu scene's name. The tests then step time and read the result from the
// stored prefs, the child texts and the class-wide flags. Fields starting with "other" hold the
// opposite kind's values, so a test can also show that nothing leaks across.
struct PresentKindCase {
    const char* component;
    const char* menuScene;
    const char* otherMenuScene;
    const char* secondsKey;
    const char* otherSecondsKey;
    const char* presentKey;
    const char* minutesKey;
    // The order matters because the two kinds lay out the same three names differently: Caption is
    // child 1 for BonusTimer and child 3 for BonusTimerPhotoLevel.
    std::vector<const char*> children;  // in child order after the icon
    const char* readyCaption;
    // References, so a test reads the flag as it stands after the steps and not a copy made when
    // the table was built.
    ClassWide<bool>& ownUpdateText;
    ClassWide<bool>& otherUpdateText;
    ClassWide<bool>& presentTaken;
    const char* congratulationsField;
    const char* otherCongratulationsField;
};

// Failures name the kind rather than its bytes.
void PrintTo(const PresentKindCase& k, std::ostream* os) { *os << k.component; }

// The rows mirror each other: a value that is "own" in one is "other" in the second, so a changed
// key, scene, flag or field name has to be changed in both.
const PresentKindCase kPresentKinds[] = {
    {"BonusTimer", "StandartLevels", "MenuPhotoLevels", "seconds", "seconds_PhotoLevel", "Present", "minutes",
     {"Caption", "Seconds", "Minutes"}, "GET PRESENTS!", ButtonBonus_Count::UpdateText,
     ButtonBonus_Count_PhotoLevel::UpdateText, BonusTimer::AbsenceOfThePlayerBool, "GetBonusTextComgratulations",
     "GetBonusTextCongratulations"},
    {"BonusTimerPhotoLevel", "MenuPhotoLevels", "StandartLevels", "seconds_PhotoLevel", "seconds",
     "Present_PhotoLevel", "minutes_PhotoLevel", {"Seconds", "Minutes", "Caption"}, "GET PRESENT",
     ButtonBonus_Count_PhotoLevel::UpdateText, ButtonBonus_Count::UpdateText,
     BonusTimerPhotoLevel::AbsenceOfThePlayerBool, "GetBonusTextCongratulations", "GetBonusTextComgratulations"},
};

// A present counting from 1 minute and 3 seconds, with a present counter
// and a tap target; `extra` goes into the present's component.
std::string presentMenu(const PresentKindCase& k, const std::string& extra = "") {
    // The icon always comes first, which puts the row's children at indices 1 to 3.
    std::string kids = R"({"name": "Icon", "components": [{"type": "RectTransform"}]})";
    for (const char* c : k.children)
        kids += std::string(R"(, {"name": ")") + c + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
    // The extra text lands straight after the value of minutesInInspector, so when it isn't empty
    // it must bring its own leading comma.
    return std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "Present", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": ".", "component": ")") + k.component + R"(", "op": "GetPresent"}]},
            {"type": ")" + k.component + R"(", "secondsInInspector": 3, "minutesInInspector": 1)" + extra + R"(}],
          "children": [)" + kids + R"(]}]}]})";
}

std::string textOf(Harness& h, const char* child) {
    return h.obj(std::string("Canvas/Present/") + child).getComponent<Text>()->text;
}

class PresentKinds : public ::testing::TestWithParam<PresentKindCase> {};

TEST_P(PresentKinds, ItShowsItsTimeInItsOwnMenuOnlyInItsOwnChildrenAndKeys) {
    const PresentKindCase& k = GetParam();
    Harness h(gameAssets());
    h.loadString(presentMenu(k), k.menuScene);
    h.step();
    h.stepSeconds(1.0);
    // One second off the scene's 3 leaves 2. The default of -9 keeps a key that was never written
    // from passing as a real count.
    EXPECT_EQ(h.prefs().getInt(k.secondsKey, -9), 2);
    EXPECT_FALSE(h.prefs().hasKey(k.otherSecondsKey)) << "it counted under the other kind's key";
    EXPECT_EQ(textOf(h, "Seconds"), "02");
    EXPECT_EQ(textOf(h, "Minutes"), "1");

    // In the other kind's menu it counts silently.
    Harness other(gameAssets());
    // The scene content is the same as before and only the name it is loaded under differs, so
    // that name alone decides whether the time is shown.
    other.loadString(presentMenu(k), k.otherMenuScene);
    other.step();
    other.stepSeconds(1.0);
    EXPECT_EQ(other.prefs().getInt(k.secondsKey, -9), 2);
    EXPECT_EQ(textOf(other, "Seconds"), "");
}

TEST_P(PresentKinds, ReadyItShowsItsCaptionAndLetsItsOwnKindsStockLabelsFollow) {
    const PresentKindCase& k = GetParam();
    Harness h(gameAssets());
    // Minutes at -1 together with a present key of 0 is the stored state of a present that is
    // ready but not taken, which spares the test the whole countdown.
    h.prefs().setInt(k.minutesKey, -1);
    h.prefs().setInt(k.presentKey, 0);
    h.loadString(presentMenu(k), k.menuScene);
    h.step();
    h.stepSeconds(1.05);
    EXPECT_EQ(textOf(h, "Caption"), k.readyCaption);
    EXPECT_TRUE(k.ownUpdateText.get());
    EXPECT_FALSE(k.otherUpdateText.get());
    h.stepSeconds(1.05);
    // The flag is up for a limited time only: it is set at the first look and down again about a
    // second later.
    EXPECT_FALSE(k.ownUpdateText.get());
    GameObject& present = h.obj("Canvas/Present");
    // Children are matched by name since their order depends on the kind; the icon and the caption
    // stay while both time texts are hidden.
    for (size_t i = 0; i < present.childCount(); ++i)
        EXPECT_EQ(present.child(i)->activeSelf(), present.child(i)->name() != std::string("Seconds") &&
                                                      present.child(i)->name() != std::string("Minutes"))
            << present.child(i)->name();
}

// A present that waits to be taken pays nothing at any number of menu loads;
// the tap pays, once.
TEST_P(PresentKinds, OnlyTheTapOnTheReadyPresentPaysTheCounters) {
    const PresentKindCase& k = GetParam();
    Harness h(gameAssets());
    h.prefs().setInt(k.minutesKey, -1);
    h.prefs().setInt(k.presentKey, 0);
    // The second load starts from the prefs the first one left, so a payout or a reset caused by
    // merely loading the menu would show up here.
    for (int load = 0; load < 2; ++load) {
        h.loadString(presentMenu(k), k.menuScene);
        h.step();
        h.stepSeconds(3.0);
        EXPECT_FALSE(k.presentTaken.get()) << "menu load " << load;
        EXPECT_EQ(h.prefs().getInt(k.presentKey, -9), 0);
    }
    h.tap("Canvas/Present");
    EXPECT_TRUE(k.presentTaken.get());
    EXPECT_EQ(h.prefs().getInt(k.presentKey, -9), 1);
    // Taking the present restarts the countdown: minutes go from -1 back to the 1 that the scene
    // sets.
    EXPECT_EQ(h.prefs().getInt(k.minutesKey, -9), 1);
    EXPECT_EQ(textOf(h, "Caption"), "GIFT RECEIVED!");
}

TEST_P(PresentKinds, TheSceneNamesTheCongratulationTextByItsKindsField) {
    const PresentKindCase& k = GetParam();
    Harness h(gameAssets());
    // Builds the extra component entry, leading comma included, pointing the named field at the
    // Caption child.
    const auto field = [](const char* name) { return std::string(", \"") + name + "\": {\"ref\": \"Caption\"}"; };
    EXPECT_NO_THROW(h.loadString(presentMenu(k, field(k.congratulationsField)), k.menuScene));
    // The two field names differ by a single letter, and a kind must reject the other's spelling
    // at load, so these strings have to stay exactly as they are.
    EXPECT_ANY_THROW(h.loadString(presentMenu(k, field(k.otherCongratulationsField)), k.menuScene));
}

// The component name becomes the test's suffix, so it must be unique per row and hold only
// characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(BothLevelKinds, PresentKinds, ::testing::ValuesIn(kPresentKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
