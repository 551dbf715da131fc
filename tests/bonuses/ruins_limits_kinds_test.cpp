// The ruins limits written once for both level kinds: each kind's thresholds
// on a big device, its respawn point, the ruins child of a stone unit and the
// scene name of its respawn wait.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "bonuses/ruins_limits.h"
#include "platform/core/engine.h"
#include "platform/core/scene_library.h"
#include "prefs/prefs_test_support.h"
#include "shooting/boxes_count.h"
#include "support/harness.h"

namespace cc::test {
namespace {

constexpr size_t kPieces = 20;

struct RuinsKind {
    const char* component;
    const char* respawnWaitField;
    const char* otherRespawnWaitField;
    bool photo;
};

// Failures name the kind rather than its bytes.
void PrintTo(const RuinsKind& k, std::ostream* os) { *os << k.component; }

const RuinsKind kRuinsKinds[] = {
    {"OptimizationBoxesRuins", "Wait_2_sec", "WaitFor_2_Sec", false},
    {"OptimizationBoxesRuins_Photolevel", "WaitFor_2_Sec", "Wait_2_sec", true},
};

void addRuinsTemplate(Harness& h) {
    std::string pieces;
    for (size_t i = 0; i < kPieces; ++i) pieces += std::string(i ? "," : "") + R"({"name": "p)" + std::to_string(i) + "\"}";
    h.engine().scenes().addTemplate("test_ruins", R"({"object": {"name": "Ruins", "active": false,
        "children": [{"name": "Pieces", "children": [)" + pieces + "]}]}}");
}

// A unit that makes its ruins as its last child; a stone unit has an extra child before them.
std::string unit(const RuinsKind& k, const char* name, bool stone, const std::string& extra = "") {
    return std::string(R"({"name": ")") + name + R"(")" + (stone ? R"(, "tag": "stone")" : "") +
           R"(, "components": [{"type": "CreateBoxRuins", "PrefabBoxRuins": "test_ruins"}, {"type": ")" + k.component +
           R"(")" + extra + R"(}], "children": [{"name": "Box"})" + (stone ? R"(, {"name": "Extra"})" : "") + "]}";
}

size_t piecesOf(GameObject& unit, size_t ruinsChild) {
    GameObject* ruins = unit.child(ruinsChild);
    return ruins && ruins->child(0) ? ruins->child(0)->childCount() : 0;
}

class RuinsLimitsKinds : public ::testing::TestWithParam<RuinsKind> {};

// On a 6000 MB device a level of 70 units is cut by the standard limits and
// kept whole by the photo ones, which start at 81.
TEST_P(RuinsLimitsKinds, OnABigDeviceEachKindCutsFromItsOwnLevelSize) {
    const RuinsKind& k = GetParam();
    for (const int boxes : {70, 90}) {
        SCOPED_TRACE(boxes);
        Harness h(gameAssets());
        h.device().setSystemMemoryMb(6000);
        addRuinsTemplate(h);
        h.loadString(std::string(R"({"objects": [)") + unit(k, "Unit", false) + "]}");
        BoxesCount::StartCountBoxes = boxes;
        h.stepSeconds(0.1);
        auto* limits = h.obj("Unit").getComponent<RuinsLimitsControl>();
        EXPECT_EQ(limits->CountBoxes, k.photo ? 80 : 60);
        const bool cut = boxes == 90 || !k.photo;
        EXPECT_EQ(piecesOf(h.obj("Unit"), 1), cut ? 8u : kPieces);
    }
}

// The photo ruins of a stone unit are its child 2, behind the extra child.
TEST_P(RuinsLimitsKinds, AStoneUnitsRuinsAreTheChildItsKindSays) {
    const RuinsKind& k = GetParam();
    Harness h(gameAssets());
    h.device().setSystemMemoryMb(2000);
    addRuinsTemplate(h);
    h.loadString(std::string(R"({"objects": [)") + unit(k, "Stone", true) + ", " + unit(k, "Plain", false) + "]}");
    BoxesCount::StartCountBoxes = 50;
    h.stepSeconds(0.1);
    EXPECT_EQ(h.obj("Stone").getComponent<RuinsLimitsControl>()->ChildDelObjectsInt, k.photo ? 2 : 1);
    EXPECT_EQ(piecesOf(h.obj("Stone"), 2), k.photo ? 6u : kPieces) << "the stone unit's ruins";
    EXPECT_EQ(piecesOf(h.obj("Plain"), 1), 6u) << "a unit of any other tag has its ruins at child 1";
}

// In a level of 100 units on a 3000 MB device (threshold 25) the standard
// ruins come back full below 25 standing units, the photo ones below 5.
TEST_P(RuinsLimitsKinds, TheRespawnComesAtItsKindsCountOnceAndThePhotoKindLogsIt) {
    const RuinsKind& k = GetParam();
    Harness h(gameAssets());
    LogCapture log;
    h.device().setSystemMemoryMb(3000);
    addRuinsTemplate(h);
    h.loadString(std::string(R"({"objects": [)") + unit(k, "Unit", false) + "]}");
    BoxesCount::StartCountBoxes = 100;
    BoxesCount::_BoxesCount = 100;
    h.stepSeconds(0.1);
    GameObject& u = h.obj("Unit");
    ASSERT_EQ(piecesOf(u, 1), 3u);
    BoxesCount::_BoxesCount = 20;
    h.stepSeconds(2.1);
    EXPECT_EQ(piecesOf(u, 1), k.photo ? 3u : kPieces);
    BoxesCount::_BoxesCount = 4;
    h.stepSeconds(2.1);
    EXPECT_EQ(piecesOf(u, 1), kPieces);
    EXPECT_EQ(u.childCount(), 2u) << "the old ruins stayed, or fresh ones came twice";
    EXPECT_EQ(log.contains("resp"), k.photo);
}

TEST_P(RuinsLimitsKinds, TheSceneNamesTheRespawnWaitByItsKindsField) {
    const RuinsKind& k = GetParam();
    Harness h(gameAssets());
    addRuinsTemplate(h);
    const auto field = [](const char* name) { return std::string(", \"") + name + "\": 2"; };
    EXPECT_NO_THROW(h.loadString(std::string(R"({"objects": [)") + unit(k, "Unit", false, field(k.respawnWaitField)) + "]}"));
    EXPECT_ANY_THROW(
        h.loadString(std::string(R"({"objects": [)") + unit(k, "Unit", false, field(k.otherRespawnWaitField)) + "]}"));
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, RuinsLimitsKinds, ::testing::ValuesIn(kRuinsKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
