// Box ruins: the pieces a level can afford per box by device memory and level
// size, pieces that go after their time so that a long level does not pile up
// bodies, the fresh full ruins of a big level's last boxes, and ruins that the
// census and the box lookups never take for boxes.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "bonuses/box_ruins.h"
#include "bonuses/ruins_limits.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_library.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// The pieces of every box kind's ruins template.
constexpr size_t kTemplatePieces = 16;

// `count` units of one box kind in rows of ten on the rig's floor, out of the
// cannon's stream, as an override of their group.
std::string unitsOf(int count, const std::string& unitTemplate, int groupIndex, float z = -24.0f) {
    std::string units;
    for (int i = 0; i < count; ++i) {
        if (i) units += ",";
        units += R"({"template": ")" + unitTemplate + R"(", "position": [)" + std::to_string(3.5f + (i % 10) * 1.3f) +
                 ", 0.5, " + std::to_string(z - (i / 10) * 1.6f) + "]}";
    }
    return R"({"path": "allBoxes/#)" + std::to_string(groupIndex) + R"(", "children": [)" + units + "]}";
}

std::string rig(const std::string& overrides) {
    return R"({"objects": [{"template": "standard_level", "overrides": [)" + overrides + "]}]}";
}

std::string gridLevel(int count) { return rig(unitsOf(count, "box_red", 0)); }

GameObject& group(Harness& h, int index) { return *h.obj("StandardLevel/allBoxes").child(static_cast<size_t>(index)); }

// The pieces container of a standing unit's ruins.
GameObject* pieces(GameObject& unit) {
    GameObject* ruins = unit.child(OptimizationBoxesRuins::kRuinsChild);
    return ruins ? ruins->child(0) : nullptr;
}

void destroyBox(Harness& h, GameObject& unit) { h.engine().destroy(unit.findChild("Box")); }

// Every ruins object lying loose in the level.
std::vector<GameObject*> looseRuins(Harness& h) {
    std::vector<GameObject*> out;
    for (auto& r : h.engine().roots())
        if (r->name() == "Ruins") out.push_back(r.get());
    return out;
}

// Pieces of loose ruins simulating in the physics world.
size_t livePieces(Harness& h) {
    PhysicsWorld& world = h.engine().system<PhysicsSystem>()->world();
    size_t n = 0;
    for (GameObject* ruins : looseRuins(h))
        for (size_t i = 0; i < ruins->child(0)->childCount(); ++i)
            if (world.isBodyInWorld(ruins->child(0)->child(i)->getComponent<RigidBody>()->physicsId())) ++n;
    return n;
}

TEST(RuinsLimits, FollowTheMemoryClassAndTheLevelSize) {
    struct Case {
        int memoryMb, boxes;
        RuinsLimits expected;
    };
    const Case cases[] = {
        {6000, 100, {60, 8, true}},  {6000, 60, {60, 12, false}}, {6000, 61, {60, 8, true}},
        {5000, 129, {60, 8, true}},  {6000, 130, {60, 12, false}}, {6000, 131, {60, 4, true}},
        {4999, 41, {25, 7, true}},   {2401, 79, {25, 7, true}},    {3000, 80, {25, 12, false}},
        {3000, 81, {25, 3, true}},   {3000, 40, {25, 12, false}},  {2400, 41, {15, 6, true}},
        {2000, 20, {15, 12, false}}, {2000, 90, {15, 3, true}},    {0, 200, {15, 3, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.memoryMb) + " MB, " + std::to_string(c.boxes) + " boxes");
        const RuinsLimits got = ruinsLimitsFor(c.memoryMb, c.boxes);
        EXPECT_EQ(got.countBoxes, c.expected.countBoxes);
        EXPECT_EQ(got.keep, c.expected.keep);
        EXPECT_EQ(got.enlarge, c.expected.enlarge);
    }
    EXPECT_EQ(ruinsLimitsFor(6000, 80, true).countBoxes, 80);
    EXPECT_EQ(ruinsLimitsFor(6000, 80, true).keep, 12) << "photo levels cut from 81 boxes on";
    EXPECT_EQ(ruinsLimitsFor(6000, 81, true).keep, 8);
}

TEST(RuinsLimits, ALevelKeepsThatManyPiecesPerBoxEnlargedWhenCut) {
    struct Case {
        int memoryMb, boxes;
        size_t kept;
        bool enlarged;
    };
    for (const Case c : {Case{6000, 100, 8, true}, Case{6000, 60, kTemplatePieces, false},
                         Case{2000, 20, 12, false}, Case{2000, 90, 3, true}}) {
        SCOPED_TRACE(std::to_string(c.memoryMb) + " MB, " + std::to_string(c.boxes) + " boxes");
        Harness h(gameAssets());
        h.device().setSystemMemoryMb(c.memoryMb);
        h.loadString(gridLevel(c.boxes), "limits");
        GameObject& first = *group(h, 0).child(0);
        const glm::vec3 before = pieces(first)->child(kTemplatePieces - 1)->transform().localScale();
        h.stepSeconds(0.1);
        for (size_t u = 0; u < group(h, 0).childCount(); ++u) {
            GameObject* container = pieces(*group(h, 0).child(u));
            ASSERT_NE(container, nullptr);
            ASSERT_EQ(container->childCount(), c.kept) << "unit " << u;
        }
        // The kept pieces are the template's last ones.
        const glm::vec3 after = pieces(first)->child(c.kept - 1)->transform().localScale();
        const glm::vec3 grown = c.enlarged ? glm::vec3(kPieceEnlargement) : glm::vec3(0.0f);
        EXPECT_NEAR(after.x, before.x + grown.x, 1e-5f);
        EXPECT_NEAR(after.z, before.z + grown.z, 1e-5f);
    }
}

TEST(BoxRuins, ShowThePiecesBurstingWhereTheBoxStoodAndRemoveThemAfterTheirTime) {
    Harness h(gameAssets());
    h.loadString(gridLevel(12), "lifetime");
    h.stepSeconds(0.5);
    GameObject& unit = *group(h, 0).child(0);
    const glm::vec3 where = unit.findChild("Box")->transform().position();
    destroyBox(h, unit);
    h.step(5);
    std::vector<GameObject*> loose = looseRuins(h);
    ASSERT_EQ(loose.size(), 1u) << "the ruins leave the unit when shown";
    GameObject& container = *loose[0]->child(0);
    EXPECT_TRUE(container.activeSelf());
    EXPECT_EQ(livePieces(h), kTemplatePieces);
    h.stepSeconds(0.2);
    float fastest = 0.0f;
    for (size_t i = 0; i < container.childCount(); ++i) {
        GameObject& piece = *container.child(i);
        fastest = std::max(fastest, glm::length(piece.getComponent<RigidBody>()->velocity()));
        EXPECT_LT(glm::distance(piece.transform().position(), where), 4.0f) << "a piece flew off";
    }
    EXPECT_GT(fastest, 2.0f) << "the pieces burst apart";

    // Come to rest, they sleep for the last of their time, then go.
    h.stepSeconds(3.9);
    size_t asleep = 0;
    for (size_t i = 0; i < container.childCount(); ++i)
        asleep += container.child(i)->getComponent<RigidBody>()->isSleeping() ? 1 : 0;
    EXPECT_GE(asleep, kTemplatePieces * 3 / 4);
    h.stepSeconds(0.5);
    EXPECT_TRUE(looseRuins(h).empty());
}

TEST(BoxRuins, RideWithTheirMovingBoxAndStayWhereItWasLast) {
    Harness h(gameAssets());
    h.loadString(gridLevel(1), "ride");
    h.step();
    GameObject& unit = *group(h, 0).child(0);
    GameObject& box = *unit.findChild("Box");
    GameObject& ruins = *unit.child(OptimizationBoxesRuins::kRuinsChild);
    const glm::vec3 moved(-3.0f, 0.5f, -20.0f);
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    box.transform().setPose(moved, turned);
    h.step();
    EXPECT_LT(glm::distance(ruins.transform().position(), moved), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(ruins.transform().rotation(), turned)), 0.9999f);
    EXPECT_FALSE(ruins.activeSelf());

    const glm::vec3 last = box.transform().position();
    h.engine().destroy(&box);
    h.step(5);
    ASSERT_EQ(looseRuins(h).size(), 1u);
    EXPECT_LT(glm::distance(looseRuins(h)[0]->transform().position(), last), 1e-4f);
    EXPECT_EQ(unit.getComponent<RuinsPosAndRotation>(), nullptr) << "it goes with the box";
}

TEST(BoxRuins, ALongLevelNeverPilesUpPieces) {
    Harness h(gameAssets());
    h.loadString(gridLevel(12), "pile");
    h.stepSeconds(0.5);
    // A box every half second, all but the last (whose camera effect slows time).
    size_t peak = 0;
    for (int n = 0; n < 11; ++n) {
        destroyBox(h, *group(h, 0).child(group(h, 0).childCount() - 1));
        for (int f = 0; f < 50; ++f) {
            h.step();
            peak = std::max(peak, livePieces(h));
        }
    }
    // Pieces live 4.5 s: ten boxes' ruins at a time at most, never all eleven.
    EXPECT_GE(peak, 9 * kTemplatePieces);
    EXPECT_LE(peak, 10 * kTemplatePieces);
    h.stepSeconds(4.5);
    EXPECT_TRUE(looseRuins(h).empty()) << "every piece is gone with its ruins";
}

TEST(BoxRuins, ABigLevelGivesItsLastBoxesFreshFullRuinsOnce) {
    struct Case {
        int boxes;
        bool respawn;
    };
    // 6000 MB: pieces are cut above 60 boxes; only levels above 80 get full ruins back.
    for (const Case c : {Case{90, true}, Case{80, false}}) {
        SCOPED_TRACE(c.boxes);
        Harness h(gameAssets());
        h.device().setSystemMemoryMb(6000);
        h.loadString(gridLevel(c.boxes), "respawn");
        h.stepSeconds(0.5);
        GameObject& red = group(h, 0);
        ASSERT_EQ(pieces(*red.child(0))->childCount(), 8u);
        // Down to 59 standing: below the threshold of 60.
        for (int i = 0; i < c.boxes - 59; ++i) destroyBox(h, *red.child(red.childCount() - 1 - static_cast<size_t>(i)));
        h.stepSeconds(0.5);
        ASSERT_EQ(BoxesCount::_BoxesCount.get(), 59);
        h.stepSeconds(2.1);
        Handle<GameObject> ruins(red.child(0)->child(OptimizationBoxesRuins::kRuinsChild));
        for (size_t u = 0; u < red.childCount(); ++u) {
            GameObject& unit = *red.child(u);
            ASSERT_EQ(unit.childCount(), 2u);
            EXPECT_EQ(pieces(unit)->childCount(), c.respawn ? kTemplatePieces : 8u) << "unit " << u;
            EXPECT_FALSE(unit.child(1)->activeSelf()) << "fresh ruins stay hidden until their box goes";
        }
        h.stepSeconds(4.0);
        EXPECT_TRUE(ruins) << "the swap happens once";
    }
}

TEST(BoxRuins, AreNeverTakenForBoxes) {
    // Three red boxes and one stone box; one of each goes.
    Harness h(gameAssets());
    h.loadString(rig(unitsOf(3, "box_red", 0) + "," + unitsOf(1, "box_stone", 3, -30.0f)), "census");
    h.stepSeconds(0.2);
    destroyBox(h, *group(h, 0).child(0));
    destroyBox(h, *group(h, 3).child(0));
    h.stepSeconds(0.5);

    std::vector<GameObject*> loose = looseRuins(h);
    ASSERT_EQ(loose.size(), 2u);
    EXPECT_EQ(BoxesCount::_BoxesCount.get(), 2);
    EXPECT_EQ(BoxesCount::RedBoxesCount.get(), 2);
    EXPECT_EQ(BoxesCount::StoneBoxesCount.get(), 0);
    EXPECT_EQ(h.engine().findAllWithTag("redBoxes").size(), 2u) << "what the autoplay aims at";
    EXPECT_EQ(h.engine().findAllWithTag("stone").size(), 1u) << "stone ruins carry their tag";
    const int ruinsLayer = h.engine().scenes().project().layerIndex("Ruins");
    for (GameObject* ruins : loose)
        for (size_t i = 0; i < ruins->child(0)->childCount(); ++i) {
            const GameObject& piece = *ruins->child(0)->child(i);
            EXPECT_EQ(piece.layer(), ruinsLayer) << "off the boxes' layer: bombs and the laser pass it by";
            EXPECT_EQ(piece.tag(), "Untagged");
        }

    // The level is won while the ruins still lie about.
    for (int i = 0; i < 2; ++i) destroyBox(h, *group(h, 0).child(static_cast<size_t>(i)));
    h.step(3);
    EXPECT_EQ(BoxesCount::_BoxesCount.get(), 0);
    EXPECT_FALSE(looseRuins(h).empty());
    EXPECT_TRUE(ButtonsControl::WinButtons.get()->activeSelf());
}

}  // namespace
}  // namespace cc::test
