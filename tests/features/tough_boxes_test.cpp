// Protected and rope boxes: hits of any colour counted down, ropes cut at once
// by special balls and bombs, the floating count, the weak-device rule, a rope
// cut in the same step as its box goes, and the data errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/box_count_text.h"
#include "features/break_on_landing.h"
#include "features/protection_box.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_error.h"
#include "platform/effects/text_mesh.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/rope.h"
#include "platform/render/camera.h"
#include "platform/ui/font_library.h"
#include "shooting/boxes_count.h"
#include "support/harness.h"

namespace cc {
namespace {

using test::Harness;

// The slab is centred at -0.5 and scaled to 1 high, so a unit collider puts its top at height 0,
// the level on which the boxes land.
const char* kFloor = R"({"name": "Floor", "tag": "floor", "position": [0, -0.5, 0], "scale": [40, 1, 40],
                         "components": [{"type": "BoxCollider"}]})";

// The name goes into the JSON as it is, so it must hold nothing that needs escaping. The x value
// comes out of std::to_string with six decimals, for example 0.000000, which is still a valid JSON
// number.
std::string protectedUnit(const std::string& name, float x) {
    return R"({"template": "box_protected", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           ", 0.5, -6]}";
}

// A rope box hanging with its centre 3 up, on a rope 3.5 long.
std::string ropeUnit(const std::string& name, float x, int hits) {
    // The override replaces the count on the unit's child #2, the same object the tests look up
    // later, so that each test knows exactly how many hits its box starts with.
    return R"({"template": "box_rope", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 3, -6], "overrides": [{"path": "#2", "set": {"RopeProtectionBox": {"protectionBoxCount": )" +
           std::to_string(hits) + "}}}]}";
}

// The units become children of "Units", which is why the tests look them up as "Units/<name>/...".
// `extra` is raw JSON for further top-level objects and must come without a leading comma, since
// that is added here only when there is something to add.
std::string scene(const std::vector<std::string>& units, const std::string& extra = "") {
    std::string list;
    for (const std::string& u : units) list += (list.empty() ? "" : ",") + u;
    return std::string(R"({"objects": [)") + kFloor + R"(, {"name": "Units", "children": [)" + list + "]}" +
           (extra.empty() ? "" : "," + extra) + "]}";
}

// A device strong enough for rope physics.
void makeStrong(Harness& h) {
    // Both values lie within what the WeakDevice cases accept: there 8000 MB with 8 processors
    // keeps the ropes, while 7999 MB or 7 processors removes them. Call this before the scene is
    // loaded, as the tests do, so that the rope units start on the strong device.
    h.device().setSystemMemoryMb(16000);
    h.device().setProcessorCount(8);
}

// Something thrown from 3 in front of `target`, straight at it.
GameObject& throwAt(Harness& h, const std::string& templateName, GameObject& target) {
    // The aim is taken once, from where the target is now, so a target that is still swinging or
    // falling may be missed. At 12 a second the 3 units take at most 0.25 s; with gravity near
    // 9.81 that is a fall of about 0.31, which the 0.35 of extra height makes up for.
    const glm::vec3 at = target.transform().position();
    GameObject* o = h.engine().instantiate(templateName, at + glm::vec3(0.0f, 0.35f, 3.0f), glm::quat(1, 0, 0, 0));
    EXPECT_NE(o, nullptr) << templateName;
    o->setActive(true);
    o->getComponent<RigidBody>()->setVelocity({0.0f, 0.0f, -12.0f});
    return *o;
}

// Its joint and body counts show what a cut rope leaves behind in the simulation, which the object
// tree alone would not tell.
PhysicsWorld& world(Harness& h) { return h.engine().system<PhysicsSystem>()->world(); }

RopeProtectionBox& ropeBox(Harness& h, const std::string& unit) {
    return *h.obj("Units/" + unit + "/#2").getComponent<RopeProtectionBox>();
}

// ---------------------------------------------------------------- protected boxes

struct HitCase {
    // The template's name, which also becomes part of the test's name.
    const char* thrown;
    int hitsBefore;
};

class ProtectedBoxHit : public ::testing::TestWithParam<HitCase> {};

// Each case sets the count by hand, throws one thing and looks at the box 0.6 s later, well after
// the flight of about 0.25 s. With 3 hits before, the box must stand with 2 left; with 1 before,
// it must be gone and the level's total must fall from 1 to 0.
TEST_P(ProtectedBoxHit, AnyBallTakesOneHitAndTheLastDestroysTheBox) {
    Harness h(test::gameAssets());
    h.loadString(scene({protectedUnit("Protected", 0)}));
    h.step();
    GameObject& boxObject = h.obj("Units/Protected/#1");
    // The last hit destroys the box, so its fate is read through a handle. The plain references
    // taken here may be used only in the branch where the box is known to have survived.
    Handle<GameObject> box(&boxObject);
    protectionBox& pb = *boxObject.getComponent<protectionBox>();
    ASSERT_EQ(BoxesCount::_BoxesCount, 1);
    // Written after the first step, so that it replaces the count the box started with.
    pb.protectionBoxCount = GetParam().hitsBefore;
    throwAt(h, GetParam().thrown, boxObject);
    h.stepSeconds(0.6);
    if (GetParam().hitsBefore == 1) {
        EXPECT_FALSE(box) << "a box with one hit left survived a " << GetParam().thrown;
        EXPECT_EQ(BoxesCount::_BoxesCount, 0) << "the unit was not counted out";
    } else {
        ASSERT_TRUE(box);
        EXPECT_EQ(pb.protectionBoxCount, GetParam().hitsBefore - 1);
        EXPECT_EQ(BoxesCount::_BoxesCount, 1);
    }
}

// The special ball is thrown at 3 hits as well as at 1, to show that on this kind of box it costs
// a single hit and has none of the immediate effect it has on a rope box.
INSTANTIATE_TEST_SUITE_P(Colours, ProtectedBoxHit,
                         ::testing::Values(HitCase{"ball_red", 1}, HitCase{"ball_green", 1}, HitCase{"ball_blue", 1},
                                           HitCase{"special_ball", 1}, HitCase{"ball_green", 3},
                                           HitCase{"special_ball", 3}),
                         [](const auto& info) {
                             // Gives names such as ball_green_3. The hit count is needed in them
                             // because the same template appears twice and the names within a
                             // suite must be unique.
                             return std::string(info.param.thrown) + "_" + std::to_string(info.param.hitsBefore);
                         });

TEST(ProtectedBox, StartsWithOneToNineteenHits) {
    Harness h(test::gameAssets());
    std::vector<std::string> units;
    // One box could not show that the count varies. If the nineteen values are equally likely,
    // forty boxes agree by chance about once in 19 to the power 39 runs, so the comparison of
    // lowest and highest does not fail at random.
    for (int i = 0; i < 40; ++i) units.push_back(protectedUnit("P" + std::to_string(i), -20.0f + i * 1.1f));
    h.loadString(scene(units));
    h.step();
    // Both start outside the allowed range on the far side, so the first box read replaces the two
    // of them.
    int lowest = 100, highest = 0;
    for (int i = 0; i < 40; ++i) {
        const int n = h.obj("Units/P" + std::to_string(i) + "/#1").getComponent<protectionBox>()->protectionBoxCount;
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_GE(lowest, protectionBox::kMinHits);
    EXPECT_LE(highest, protectionBox::kMaxHits);
    EXPECT_LT(lowest, highest) << "every box drew the same count";
}

// The camera is placed to one side and turned about two axes, so a number that merely kept its own
// default direction would fail the checks on place and rotation.
TEST(ProtectedBox, TheNumberShowsTheHitsLeftFacingTheCamera) {
    Harness h(test::gameAssets());
    h.loadString(scene({protectedUnit("Protected", 0)},
                       R"({"name": "Eye", "tag": "MainCamera", "position": [3, 2, 4], "rotation": [-10, 30, 0],
                           "components": [{"type": "Camera"}]})"));
    h.step();
    GameObject& box = h.obj("Units/Protected/#1");
    GameObject& number = h.obj("Units/Protected/#1/Count");
    TextMesh& text = *number.getComponent<TextMesh>();
    box.getComponent<protectionBox>()->protectionBoxCount = 7;
    EXPECT_EQ(text.text, "") << "shown before its first 0.3 s";
    // The text follows the count every 0.3 s and not at once. The first refresh falls within these
    // 0.35 s and shows 7; the second, due at about 0.6 s, falls within the next 0.3 s and shows 6.
    h.stepSeconds(0.35);
    EXPECT_EQ(text.text, "7");
    box.getComponent<protectionBox>()->protectionBoxCount = 6;
    h.stepSeconds(0.3);
    EXPECT_EQ(text.text, "6");
    // Between the box and the camera, turned as the camera is.
    const Transform& eye = h.obj("Eye").transform();
    // A dot product above 0.99 allows the number to lie about 8 degrees off the line from box to
    // camera.
    const glm::vec3 toEye = glm::normalize(eye.position() - box.transform().position());
    EXPECT_GT(glm::dot(glm::normalize(number.transform().position() - box.transform().position()), toEye), 0.99f);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // Above 0.999 the two rotations differ by about 5 degrees at most.
    EXPECT_GT(std::fabs(glm::dot(number.transform().rotation(), eye.rotation())), 0.999f);
}

// ---------------------------------------------------------------- rope boxes

// One rope box with `hits` on its count, settled on its rope.
struct Hanging {
    // Declared before `box` because the object that pointer refers to lives in this harness. The
    // pointer does not notice when the box is destroyed, so tests that expect that keep a handle
    // of their own.
    Harness h{test::gameAssets()};
    GameObject* box = nullptr;
    // The device is set up before the load, or the weak-device rule would take the unit away. The
    // second of simulation lets the rope take the weight, so that the tests start from a box
    // nearly at rest.
    explicit Hanging(int hits) {
        makeStrong(h);
        h.loadString(scene({ropeUnit("Hanging", 0, hits)}));
        h.stepSeconds(1.0);
        box = &h.obj("Units/Hanging/#2");
    }
};

TEST(RopeBox, HangsOnItsRopeAndSwingsWhenHit) {
    Hanging hanging(5);
    Harness& h = hanging.h;
    GameObject& box = *hanging.box;
    // The rope is the box's first child. Special balls and bombs rely on that order too, as they
    // take whichever child comes first.
    const Rope& rope = *box.child(0)->getComponent<Rope>();
    EXPECT_TRUE(rope.holding());
    EXPECT_EQ(rope.linkObjects().size(), 8u);
    EXPECT_NEAR(box.transform().position().y, 3.0f, 0.15f) << "the rope does not hold the box where it hangs";
    throwAt(h, "ball_red", box);
    float furthest = 0.0f;
    // The box swings back again, so the largest distance over all the steps is kept; a single
    // reading at the end could catch it passing through the middle. It hangs at z -6, hence the 6
    // added.
    for (int i = 0; i < 100; ++i) {
        h.step();
        furthest = std::max(furthest, std::fabs(box.transform().position().z + 6.0f));
    }
    EXPECT_GT(furthest, 0.1f) << "the hit did not swing it";
    EXPECT_EQ(box.getComponent<RopeProtectionBox>()->protectionBoxCount, 4);
    EXPECT_TRUE(rope.holding());
    EXPECT_GT(box.transform().position().y, 2.5f);
}

// The first hit takes the count from 2 to 1 and leaves the rope; the second uses up the count and
// removes rope and joints. The box itself outlives its rope and goes only on landing, which is
// also when its unit has to be counted out.
TEST(RopeBox, TheLastBallHitWearsTheRopeThroughAndTheBoxBreaksWhereItLands) {
    Hanging hanging(2);
    Harness& h = hanging.h;
    GameObject& box = *hanging.box;
    Handle<GameObject> boxHandle(&box);
    Handle<GameObject> rope(box.child(0));
    throwAt(h, "ball_green", box);
    // Long enough for the swing to die down somewhat, since the next throw aims at where the box
    // is at that moment.
    h.stepSeconds(1.5);
    ASSERT_TRUE(rope) << "one hit of two cut the rope";
    EXPECT_EQ(ropeBox(h, "Hanging").protectionBoxCount, 1);
    throwAt(h, "ball_blue", box);
    h.stepSeconds(0.3);
    EXPECT_FALSE(rope);
    EXPECT_EQ(world(h).jointCount(), 0u) << "joints outlived the rope";
    // From a centre height of 3 the box has about 2.5 to fall, which under a gravity near 9.81
    // takes roughly 0.7 s, so it has landed well within this time.
    h.stepSeconds(1.5);
    EXPECT_FALSE(boxHandle) << "the dropped box did not break";
    EXPECT_EQ(BoxesCount::_BoxesCount, 0);
}

class RopeCutAtOnce : public ::testing::TestWithParam<const char*> {};

// The count staying at 6 is what tells this path from an ordinary hit: the rope is removed
// directly, without going through the countdown.
TEST_P(RopeCutAtOnce, TheRopeGoesWithHitsStillLeft) {
    Hanging hanging(6);
    Harness& h = hanging.h;
    GameObject& box = *hanging.box;
    Handle<GameObject> rope(box.child(0));
    throwAt(h, GetParam(), box);
    h.stepSeconds(0.4);
    EXPECT_FALSE(rope) << "a " << GetParam() << " left the rope";
    EXPECT_EQ(ropeBox(h, "Hanging").protectionBoxCount, 6) << "counted as a ball hit";
    // A box on its rope may hang up to 0.15 off 3 in the first rope test, so it stays at 2.85 or
    // higher; below 2.8 it can only be falling.
    EXPECT_LT(box.transform().position().y, 2.8f) << "the box did not drop";
}

INSTANTIATE_TEST_SUITE_P(Hitters, RopeCutAtOnce, ::testing::Values("special_ball", "bonus_bomb"));

// Three throws empty the box of its children in order: Rope, then Count, then Band. The hit count
// has to stay at 9 throughout, as none of these throws is a ball hit.
TEST(RopeBox, AfterTheRopeEachSpecialBallOrBombTakesTheNextChild) {
    Hanging hanging(9);
    Harness& h = hanging.h;
    GameObject& box = *hanging.box;
    // Left lying where it lands, so that it can be hit again.
    h.engine().destroy(box.getComponent<BreakOnLanding>());
    std::vector<std::string> expected = {"Rope", "Count", "Band"};
    for (const char* thrown : {"special_ball", "special_ball", "bonus_bomb"}) {
        ASSERT_GT(box.childCount(), 0u);
        EXPECT_EQ(box.child(0)->name(), expected.front());
        // One contact each: the thrown thing goes once it has touched.
        GameObject& hitter = throwAt(h, thrown, box);
        // Stops at the very step in which a child goes, so that the hitter can be removed before a
        // second contact takes another one. The limit of 100 steps keeps a miss from looping for
        // ever; the size check below then reports it.
        for (int i = 0; i < 100 && box.childCount() == expected.size(); ++i) h.step();
        h.engine().destroy(&hitter);
        h.stepSeconds(1.5);  // the box comes to rest on the floor
        // Only now does the list describe the box after this throw: its size goes 3, 2, 1, 0, and
        // its front is the child the next throw must take.
        expected.erase(expected.begin());
        ASSERT_EQ(box.childCount(), expected.size()) << thrown << " took nothing";
        if (!expected.empty()) {
            EXPECT_EQ(box.child(0)->name(), expected.front());
        }
    }
    EXPECT_EQ(ropeBox(h, "Hanging").protectionBoxCount, 9);
}

TEST(RopeBox, TheLaserCutsTheRopeOfTheBoxItTouches) {
    Harness h(test::gameAssets());
    makeStrong(h);
    // "Touched" comes first in the list so that "Other" starts last and is the one whose rope the
    // class-wide DelChild holds. The beam waits at height 30, clear of both boxes.
    h.loadString(scene({ropeUnit("Touched", -3, 5), ropeUnit("Other", 3, 5)},
                       R"({"name": "Beam", "position": [-3, 30, -6],
                           "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 4]},
                                          {"type": "LaserDamage"}]})"));
    h.step();
    GameObject* otherRope = h.obj("Units/Other/#2").child(0);
    // The other box started last: the old rule would have cut its rope.
    ASSERT_EQ(RopeProtectionBox::DelChild.get().get(), otherRope);
    Handle<GameObject> touched(h.obj("Units/Touched/#2").child(0)), other(otherRope);
    // Moved only after both handles are taken. It now overlaps the box at x -3, while the other
    // hangs 6 away, far outside a trigger 0.5 wide.
    h.obj("Beam").transform().setPosition({-3.0f, 3.0f, -6.0f});
    h.stepSeconds(0.2);
    EXPECT_FALSE(touched);
    EXPECT_TRUE(other);
}

// ---------------------------------------------------------------- device rule

struct DeviceCase {
    int memoryMb;
    int processors;
    bool removed;
};

class WeakDevice : public ::testing::TestWithParam<DeviceCase> {};

// Three units are loaded. With both rope units removed the total must be 1, and the protected box
// stays whatever the device. The links are looked up by name alone, outside their unit's path,
// because removing the unit does not by itself show that they went too.
TEST_P(WeakDevice, RopeAssembliesGoAndTheBoxTotalIsOneLowerForEach) {
    Harness h(test::gameAssets());
    h.device().setSystemMemoryMb(GetParam().memoryMb);
    h.device().setProcessorCount(GetParam().processors);
    h.loadString(scene({ropeUnit("RopeA", -3, 4), ropeUnit("RopeB", 3, 4), protectedUnit("Protected", 0)}));
    h.step(2);
    const bool removed = GetParam().removed;
    EXPECT_EQ(BoxesCount::_BoxesCount, removed ? 1 : 3);
    EXPECT_EQ(h.engine().find("Units/RopeA") == nullptr, removed);
    EXPECT_EQ(h.engine().find("Units/RopeB") == nullptr, removed);
    EXPECT_EQ(h.engine().find("RopeLink0") == nullptr, removed) << "links outlived their rope";
    // Each rope makes 9 joints: its 8 links form a chain between the anchor and the box, which has
    // 9 connections. Two ropes give 18.
    EXPECT_EQ(world(h).jointCount(), removed ? 0u : 18u);
}

// Falling short in either value is enough for removal. The pairs 7999 with 8 and 8000 with 7 each
// miss by one, and 8000 with 8 shows that both limits are themselves still accepted.
INSTANTIATE_TEST_SUITE_P(Devices, WeakDevice,
                         ::testing::Values(DeviceCase{7800, 16, true}, DeviceCase{16000, 6, true},
                                           DeviceCase{7999, 8, true}, DeviceCase{8000, 7, true},
                                           DeviceCase{8000, 8, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.memoryMb) + "MB_" +
                                    std::to_string(info.param.processors) + "cpus";
                         });

// ---------------------------------------------------------------- one step

// In one physics step: the rope is cut and the box destroyed, in either order,
// or the box's body alone goes while the rope still hangs from it.
enum class Cut { RopeThenBox, BoxThenRope, BodyOnly };

// Works from inside the physics step, so that both removals are asked for before the engine can
// tidy up between them; calls from the test body would not test that.
class CutInOneStep : public Behaviour {
public:
    Handle<GameObject> box;
    Cut how = Cut::RopeThenBox;
    void onPhysicsStep() override {
        GameObject* b = box.get();
        if (!b) return;
        if (how == Cut::BodyOnly) {
            engine().destroy(b->getComponent<RigidBody>());
        } else {
            if (how == Cut::RopeThenBox) b->getComponent<RopeProtectionBox>()->cutRope();
            engine().destroy(b);
            // The box is used after its destruction was asked for, so this order relies on the
            // object staying usable until the callback has ended.
            if (how == Cut::BoxThenRope) b->getComponent<RopeProtectionBox>()->cutRope();
        }
        // Makes the cut happen once; later physics steps find an empty handle and return at the
        // top.
        box.reset();
    }
};

class SameStep : public ::testing::TestWithParam<Cut> {};

// The rope can go before the box, after it, or not at all while the body alone vanishes. The
// neighbour is a control: its rope must come through each order with its joints untouched.
TEST_P(SameStep, NoJointIsLeftToADestroyedBody) {
    Harness h(test::gameAssets());
    makeStrong(h);
    h.loadString(scene({ropeUnit("Hanging", 0, 4), ropeUnit("Neighbour", 3, 4)}));
    h.stepSeconds(0.5);
    PhysicsWorld& w = world(h);
    // Counted with both ropes in place; the later checks are differences from this number, so the
    // floor and other bodies need not be known.
    const size_t bodies = w.bodyCount();
    ASSERT_EQ(w.jointCount(), 18u);
    GameObject& box = h.obj("Units/Hanging/#2");
    Handle<GameObject> rope(box.child(0));
    // Put on the floor because it has to outlive the box that it destroys.
    CutInOneStep& cut = h.obj("Floor").addComponent<CutInOneStep>();
    cut.box = &box;
    cut.how = GetParam();
    h.step();
    h.stepSeconds(0.5);
    if (GetParam() == Cut::BodyOnly) {
        // The rope hangs on, holding nothing; cutting it later is as safe.
        ASSERT_TRUE(rope);
        EXPECT_FALSE(rope->getComponent<Rope>()->holding());
        // Of the 18 joints only the one between the last link and the box may go. The 8 others of
        // that rope still chain its links to the anchor.
        EXPECT_EQ(w.jointCount(), 17u) << "the joint to the body that went is still there";
        EXPECT_EQ(w.bodyCount(), bodies - 1);
        // Brings this case to the state the other two orders reach by themselves, so that the
        // checks below serve all three.
        h.engine().destroy(rope.get());
        h.stepSeconds(0.2);
    }
    // The neighbour's rope alone is left: nine joints, its links and box.
    EXPECT_EQ(w.jointCount(), 9u);
    EXPECT_FALSE(rope);
    // The 9 bodies that must be gone are the 8 links and the box.
    EXPECT_EQ(w.bodyCount(), bodies - 9) << "the box or links of the cut rope are still in the world";
    EXPECT_TRUE(h.obj("Units/Neighbour/#2").child(0)->getComponent<Rope>()->holding());
}

INSTANTIATE_TEST_SUITE_P(Orders, SameStep, ::testing::Values(Cut::RopeThenBox, Cut::BoxThenRope, Cut::BodyOnly));

// ---------------------------------------------------------------- data

struct BadData {
    const char* name;
    std::string scene;
    // Text the message must contain to point at the culprit. It is either the object's name as the
    // message quotes it or, for a bad joint, the reference that could not be used.
    const char* object;
    const char* problem;
};

class ToughBoxData : public ::testing::TestWithParam<BadData> {};

// The message has to carry four things: the level's name, a path into its object list, the object
// and the problem. An exception of another type is not caught here and fails the test as well.
TEST_P(ToughBoxData, BadDataStopsTheLoadNamingTheObject) {
    Harness h(test::gameAssets());
    try {
        h.loadString(GetParam().scene, "ropelevel");
        FAIL() << "it loaded";
    } catch (const SceneError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("ropelevel"), std::string::npos) << message;
        EXPECT_NE(message.find("/objects/"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().object), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

// Two components without surrounding brackets, so that they can be joined into a component list,
// with more entries after them where a case needs a joint.
const std::string kBody = R"({"type": "Rigidbody"}, {"type": "BoxCollider"})";

// Each scene is kept down to the objects its error needs. In the second, for instance, the anchor
// reference ".." leads from the rope to its parent, which is the very box the rope would hold up.
// In the fourth, the post exists but has no body for the joint.
INSTANTIATE_TEST_SUITE_P(
    Errors, ToughBoxData,
    ::testing::Values(
        BadData{"RopeWithoutAnchor", R"({"objects": [{"name": "Box", "components": [)" + kBody + R"(],
            "children": [{"name": "Rope", "components": [{"type": "Rope"}]}]}]})",
                "object \"Rope\"", "has no anchor"},
        BadData{"RopeHungFromItsOwnBox", R"({"objects": [{"name": "Box", "components": [)" + kBody + R"(],
            "children": [{"name": "Rope", "components": [{"type": "Rope", "anchor": {"ref": ".."}}]}]}]})",
                "object \"Rope\"", "part of the body it holds up"},
        BadData{"RopeHoldingNoBody", R"({"objects": [{"name": "Hook", "position": [0, 5, 0]},
            {"name": "Rope", "components": [{"type": "Rope", "anchor": {"ref": "/Hook"}}]}]})",
                "object \"Rope\"", "holds no body"},
        BadData{"JointToAnObjectWithoutABody", R"({"objects": [{"name": "Post"},
            {"name": "Link", "components": [)" + kBody + R"(, {"type": "PointJoint", "connectedBody": {"ref": "/Post"}}]}]})",
                "/Post", "no component"},
        BadData{"JointToAMissingObject", R"({"objects": [
            {"name": "Link", "components": [)" + kBody + R"(, {"type": "PointJoint", "connectedBody": {"ref": "/Gone"}}]}]})",
                "/Gone", "names no object"},
        BadData{"JointWithoutItsOwnBody", R"({"objects": [{"name": "Link", "components": [{"type": "PointJoint"}]}]})",
                "object \"Link\"", "needs a Rigidbody"},
        BadData{"RopeControlOffAUnit", R"({"objects": [{"name": "Assembly", "components": [{"type": "RopeControl"}]}]})",
                "object \"Assembly\"", "box unit"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the tough levels, seen from the cannon

// A count's text on the screen: its pixel box and the world points it is drawn over.
struct ShownCount {
    // Starting the wrong way round lets the first point set both limits. A text without glyphs
    // stays like this and has a negative height, so it fails the size check and cannot pass
    // unseen.
    glm::vec2 min{1e9f}, max{-1e9f};
    std::vector<glm::vec3> corners;  // of each glyph, in the world
    std::string text;
    glm::vec3 box{0.0f};
};

ShownCount shown(TextMesh& text, FontLibrary& fonts, const Camera& eye) {
    ShownCount out;
    out.text = text.text;
    // The text must be a direct child of its box; the box's position serves only to name it in
    // failure messages.
    out.box = text.gameObject().parent()->transform().position();
    const Transform& t = text.transform();
    for (const TextMeshGlyph& g : text.glyphs(fonts)) {
        // All four corners are projected because a glyph may appear tilted on the screen, where
        // two opposite corners would not give its full extent.
        for (const glm::vec2 c : {g.min, g.max, glm::vec2(g.min.x, g.max.y), glm::vec2(g.max.x, g.min.y)}) {
            const glm::vec3 world = t.transformPoint(glm::vec3(c, 0.0f));
            out.corners.push_back(world);
            const glm::vec2 p(eye.worldToScreenPoint(world));
            out.min = glm::min(out.min, p);
            out.max = glm::max(out.max, p);
        }
    }
    return out;
}

// Something solid between the eye and a point of the text.
bool hidden(Harness& h, const glm::vec3& eye, const glm::vec3& point) {
    const glm::vec3 d = point - eye;
    const float length = glm::length(d);
    // The ray ends at the point itself, so something behind the text does not count as covering
    // it. The division needs a point that differs from the eye.
    auto hit = h.engine().system<PhysicsSystem>()->rayCast(eye, d / length, length, kAllLayers, true);
    return hit.has_value();
}

class ToughLevelCounts : public ::testing::TestWithParam<const char*> {};

// Every box with two-digit hits left, the camera at the cannon: each count is
// on the screen, tall enough to read, in the clear and apart from the others.
TEST_P(ToughLevelCounts, EachReadsFromTheCannonApartFromItsNeighbours) {
    Harness h(test::gameAssets());
    makeStrong(h);
    h.load(GetParam());
    h.step();
    // The cannon holds its fire, so that nothing moves the boxes.
    h.obj("StandardLevel/UpdateControlHolder").child(0)->setActive(false);
    // Set after the first step so that the boxes' own starting counts do not replace it. The same
    // 18 everywhere also makes the text check exact.
    for (protectionBox* b : h.engine().liveBehavioursOf<protectionBox>()) b->protectionBoxCount = 18;
    for (RopeProtectionBox* b : h.engine().liveBehavioursOf<RopeProtectionBox>()) b->protectionBoxCount = 18;
    const int boxes = BoxesCount::_BoxesCount;
    h.stepSeconds(6.0);  // past the view of the boxes, back at the cannon
    ASSERT_EQ(BoxesCount::_BoxesCount, boxes) << "a ball got through";
    const Camera& eye = *Camera::main();
    const glm::vec3 eyeAt = eye.transform().position();
    FontLibrary fonts;
    std::vector<ShownCount> counts;
    for (auto* c : h.engine().liveBehavioursOf<protectionBoxCountText>()) counts.push_back(shown(*c->textObj, fonts, eye));
    for (auto* c : h.engine().liveBehavioursOf<RopeProtectionBoxCountText>())
        counts.push_back(shown(*c->textObj, fonts, eye));
    // Without this a level in which no counts were found would pass, as the loops below would have
    // nothing to check.
    ASSERT_GE(counts.size(), 4u);
    const glm::vec2 screen(eye.pixelWidth(), eye.pixelHeight());
    for (const ShownCount& c : counts) {
        SCOPED_TRACE(::testing::Message() << "the count of the box at " << c.box.x << ", " << c.box.y << ", "
                                          << c.box.z);
        EXPECT_EQ(c.text, "18");
        EXPECT_TRUE(c.min.x >= 0 && c.min.y >= 0 && c.max.x <= screen.x && c.max.y <= screen.y);
        EXPECT_GE(c.max.y - c.min.y, 11.0f) << "too small to read";
        int covered = 0;
        // Each hidden corner adds one, and even a single one fails the level.
        for (const glm::vec3& p : c.corners) covered += hidden(h, eyeAt, p);
        EXPECT_EQ(covered, 0) << "of " << c.corners.size() << " corners";
    }
    // Apart by a few pixels at least, so that two numbers never read as one.
    constexpr float kGap = 3.0f;
    // Taking j from i + 1 compares each pair once and never a count with itself.
    for (size_t i = 0; i < counts.size(); ++i)
        for (size_t j = i + 1; j < counts.size(); ++j) {
            const ShownCount& a = counts[i];
            const ShownCount& b = counts[j];
            // A gap along one axis is enough. If one text ends at x 100 and the next begins at
            // 102, then 100 + 3 is more than 102 and they count as run together, unless they are
            // apart vertically; from 103 on they are apart.
            const bool apart = a.max.x + kGap <= b.min.x || b.max.x + kGap <= a.min.x ||
                               a.max.y + kGap <= b.min.y || b.max.y + kGap <= a.min.y;
            EXPECT_TRUE(apart) << "the counts of the boxes at " << a.box.x << ", " << a.box.y << " and " << b.box.x
                               << ", " << b.box.y << " run together";
        }
}

INSTANTIATE_TEST_SUITE_P(Levels, ToughLevelCounts, ::testing::Values("28", "29", "30"));

}  // namespace
}  // namespace cc
