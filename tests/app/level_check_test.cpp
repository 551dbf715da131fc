// The level check: every shipped level passes it, and small levels built to
// fail each of its rules are refused with the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/level_check.h"
#include "shooting/level_fixture.h"
#include "support/game_binary.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Long enough for every start hook, and the bonus panel's first look.
constexpr int kStartFrames = 20;

// Each entry is put on its own indented line, newline first, so the result can follow a message
// directly; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += "\n  " + l;
    return text;
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, PassesTheLevelCheck) {
    Harness h(gameAssets());
    h.load(GetParam());
    h.step(kStartFrames);
    const std::vector<std::string> problems = levelProblems(h.engine());
    EXPECT_TRUE(problems.empty()) << "level \"" << GetParam() << "\" is refused:" << joined(problems);
}

// The level name becomes part of the test name, so each must be unique and hold just letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(BuildList, ShippedLevel, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return "Level" + info.param; });

// The standard rig with `boxes` (a template and a position each) in the box
// groups, `extra` objects beside it, and the named bonus buttons taken off the panel.
struct FixtureLevel {
    // The position is pasted into the JSON unquoted, so it must already be a valid array. The
    // template must be one of the four in json(); a box of another kind would match no group and
    // be left out.
    std::vector<std::pair<std::string, std::string>> boxes;  // template, "[x, y, z]"
    // One or more JSON objects separated by commas, with no comma at either end; json() adds the
    // one that joins them to the rig.
    std::string extra;
    std::vector<std::string> offPanel;

    // Builds one override for each group that has boxes, then one for each button to switch off.
    // The index in `groups` is also the child index in the path, so the order of that list
    // matters: a red and a stone box give overrides for "allBoxes/#0" and "allBoxes/#3".
    std::string json() const {
        const std::vector<std::string> groups = {"box_red", "box_green", "box_blue", "box_stone"};
        std::string overrides;
        auto add = [&](const std::string& o) { overrides += (overrides.empty() ? "" : ",") + o; };
        for (size_t g = 0; g < groups.size(); ++g) {
            std::string children;
            for (const auto& [kind, at] : boxes)
                if (kind == groups[g])
                    children += (children.empty() ? "" : ",") + std::string(R"({"template": ")") + kind +
                                R"(", "position": )" + at + "}";
            if (!children.empty()) add(R"({"path": "allBoxes/#)" + std::to_string(g) + R"(", "children": [)" + children + "]}");
        }
        for (const std::string& button : offPanel)
            add(R"({"path": "Canvas/ButtonsPanel/BonusButtons/Panel/)" + button + R"(", "active": false})");
        return R"({"objects": [{"template": "standard_level", "overrides": [)" + overrides + "]}" +
               (extra.empty() ? "" : "," + extra) + "]}";
    }
};

const std::vector<std::string> kNoStoneBreakers = {"ButtonLaser", "ButtonDestructAllBoxes", "ButtonBomb"};
// One unit along x from the stone box at [4, 0.5, -12] in the cases below, so moving either one
// can change the verdict.
const std::string kBombAtTheStone = R"({"template": "bomb", "name": "Bomb", "position": [3, 0.65, -12]})";

// Returns a comma-separated list fit for FixtureLevel::extra, with x going up by 0.6 from -5 and a
// distinct name for each pickup.
std::string ballPlusPickups(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::string(i ? "," : "") + R"({"template": "ball_plus", "name": "Plus)" + std::to_string(i) +
               R"(", "position": [)" + std::to_string(-5 + i * 0.6) + ", 3, -14]}";
    return out;
}

// The level passes the check, or is refused for the one reason that contains `refusal`.
void expectVerdict(const std::string& level, const std::string& refusal) {
    Harness h(gameAssets());
    h.loadString(level, "Fixture");
    h.step(kStartFrames);
    const std::vector<std::string> problems = levelProblems(h.engine());
    // An empty refusal needs its own branch, since find("") matches every string and would accept
    // a refused level.
    if (refusal.empty()) {
        EXPECT_TRUE(problems.empty()) << joined(problems);
        return;
    }
    // Exactly one reason is wanted, so a level that breaks a second rule by accident fails here.
    // ASSERT also leaves the function before problems[0] is read from an empty list; the caller's
    // loop still goes on to the next case.
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_NE(problems[0].find(refusal), std::string::npos) << problems[0];
}

TEST(LevelCheck, RefusesALevelNothingCanFinishAndSaysWhy) {
    const std::pair<std::string, std::string> red{"box_red", "[0, 0.5, -12]"};
    const std::pair<std::string, std::string> stone{"box_stone", "[4, 0.5, -12]"};
    struct Case {
        const char* what;
        FixtureLevel level;
        std::string refusal;  // a part of the one reason given; empty: it passes
    };
    // Several cases sit on either side of a limit. At 5 balls a pickup, three pay 15, which equals
    // the level's own 15 and passes, while four pay 20 and are refused. Likewise a green box at z
    // -40 passes and one at -42.5 does not. The plain red box keeps the "no box to clear" rule out
    // of the other cases.
    const Case cases[] = {
        {"a plain level", {{red}, "", {}}, ""},
        {"no box at all", {{}, "", {}}, "no box to clear"},
        {"a stone box with nothing to break it", {{red, stone}, "", kNoStoneBreakers},
         "stone box \"StoneBox\" at (4.0, 0.5, -12.0) is out of every bomb's blast"},
        {"a stone box in a bomb's blast", {{red, stone}, kBombAtTheStone, kNoStoneBreakers}, ""},
        {"a stone box and the laser on offer", {{red, stone}, "", {"ButtonDestructAllBoxes", "ButtonBomb"}}, ""},
        {"a box far beyond the cannon's range", {{red, {"box_green", "[0, 0.5, -90]"}}, "", {}},
         "\"GreenBox\" at (0.0, 0.5, -90.0) is beyond the cannon's reach"},
        {"a box far off but in reach when knocked", {{red, {"box_green", "[0, 0.5, -40]"}}, "", {}}, ""},
        {"a box in reach that a knock takes out of it", {{red, {"box_green", "[0, 0.5, -42.5]"}}, "", {}},
         "is beyond the cannon's reach"},
        {"pickups worth all of the level's balls", {{red}, ballPlusPickups(3), {}}, ""},
        {"pickups worth more than the level's balls", {{red}, ballPlusPickups(4), {}},
         "its 4 ball+ pickups pay 20 balls, more than its own 15"},
    };
    for (const Case& c : cases) {
        // Failures are reported from inside expectVerdict, so the trace is what tells which case
        // failed.
        SCOPED_TRACE(c.what);
        expectVerdict(c.level.json(), c.refusal);
    }
}

// A photo level of two photo boxes with `knock` boxes to knock down, `goals` goals, on the photo rig or the standard one.
std::string knockDownLevel(int knock, int goals, bool photoRig = true) {
    std::string boxes;
    for (int i = 0; i < knock; ++i)
        boxes += std::string(i ? "," : "") + R"({"name": "K)" + std::to_string(i) + R"(", "tag": "KnockDownBox", "position": [)" +
                 std::to_string(i) + R"(, 2.5, -18], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]})";
    // Goals follow the "Boxes" object as its siblings, so each one starts with a comma, the first
    // included; with no goals the string stays empty.
    std::string goal;
    for (int i = 0; i < goals; ++i)
        goal += R"(,{"name": "Goal)" + std::to_string(i) + R"(", "position": [0, 0.8, -21], "scale": [8, 1.6, 3],
                    "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "KnockDownBoxesCount"}]})";
    const std::string rig = photoRig ? photoRigLevel(2) : rigLevel(2);
    // Cutting the last two characters reopens the rig's "objects" array, so the rig text must end
    // in exactly "]}" with no space after it. The closing "]}]}" then ends the KnockDown object
    // and the level itself.
    return rig.substr(0, rig.size() - 2) + R"(, {"name": "KnockDown", "children": [{"name": "Boxes",
              "components": [{"type": "KnockDownBoxesChildCount"}], "children": [)" + boxes + "]}" + goal + "]}]}";
}

TEST(LevelCheck, APhotoLevelPassesAndBoxesToKnockDownWantOneGoalAndThePhotoHolder) {
    struct Case {
        const char* what;
        std::string level;
        std::string refusal;
    };
    // The last case has the same three boxes and one goal as the passing knock-down level, so the
    // rig alone accounts for its refusal.
    const Case cases[] = {
        {"a photo level", photoRigLevel(3), ""},
        {"a knock-down level", knockDownLevel(3, 1), ""},
        {"boxes to knock down and no goal", knockDownLevel(3, 0), "and 0 goals, where one goal must count them all"},
        {"two goals each counting apart", knockDownLevel(3, 2), "and 2 goals"},
        {"knock-down on the standard rig", knockDownLevel(3, 1, false), "no photo-level update-control holder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectVerdict(c.level, c.refusal);
    }
}

}  // namespace
}  // namespace cc::test
