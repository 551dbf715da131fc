/*
 * Checks the Animator component inside a running engine. The fixture adds a JSON controller to the
 * library, loads a scene that names it and steps frames, then reads results from the live objects
 * and from probes that record event calls. The remaining tests feed in broken data and check which
 * stage refuses it and what the message says. Expected numbers come from counting frames: the
 * frame that takes a transition leaves the new state at time 0, and the frames after it move the
 * clip on.
 */
#include <gtest/gtest.h>

#include "platform/anim/anim_data_error.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/core/scene_error.h"
#include "platform/ui/graphic.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Records the calls made by clip events. Take needs an int, which one of the broken controllers
// relies on when it passes a string.
struct AnimProbe : Behaviour {
    std::vector<int> taken;
    int pings = 0;
    void Take(int v) { taken.push_back(v); }
    void Ping() { ++pings; }
};

// The clip lasts 0.5 s, so most expected values are those halfway through, at 0.25 s. An empty
// path means the animator's own object, and an event without a target is called there too.
const char* kController = R"({
  "parameters": [{"name": "show", "type": "trigger"}, {"name": "open", "type": "bool"}],
  "clips": {
    "shown": {"length": 0.5, "curves": [
      {"path": "Panel", "property": "localScale", "keys": [
        {"time": 0, "value": [0, 0, 0], "ease": "easeOut"}, {"time": 0.5, "value": [1, 1, 1]}]},
      {"path": "Panel", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
      {"path": "Panel", "property": "localRotation.z", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]},
      {"path": "Panel/Star", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.25, "value": true}]},
      {"path": "", "property": "localPosition.y", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 10}]}],
     "events": [{"time": 0.3, "call": "AnimProbe.Take", "arg": 5},
                {"time": 0.4, "target": "Panel", "call": "AnimProbe.Ping"}]}
  },
  "default": "idle",
  "states": [{"name": "idle"}, {"name": "shown", "clip": "shown"}, {"name": "open"}],
  "transitions": [
    {"from": "idle", "to": "shown", "when": ["show"]},
    {"from": "*", "to": "open", "when": [{"param": "open", "is": true}], "canTransitionToSelf": false}
  ]
})";

// Canvas and Panel each carry a probe, so a call that reached the wrong object would show. Star
// starts active, so finding it hidden proves that the clip was applied.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Animator", "controller": "test_canvas"}, {"type": "AnimProbe"}],
   "children": [{"name": "Panel", "components": [{"type": "Image"}, {"type": "AnimProbe"}],
                 "children": [{"name": "Star", "active": true}]}]}
]})";

class AnimatorComponent : public ::testing::Test {
protected:
    AnimatorComponent() {
        // The controller has to be in the library before the scene that names it is loaded.
        h.engine().system<AnimationSystem>()->library().addController("test_canvas", kController);
        h.loadString(kScene, "AnimTest");
        // One frame in the default state, so each test begins from "idle".
        h.step();
    }
    Animator& animator() { return *h.obj("Canvas").getComponent<Animator>(); }
    GameObject& panel() { return h.obj("Canvas/Panel"); }
    Harness h;  // frames of 0.01 s
};

TEST_F(AnimatorComponent, TriggerPlaysTheClipOnObjectsByPathAndFiresEvents) {
    EXPECT_EQ(animator().currentStateName(), "idle");
    // An unknown trigger must neither fail nor move the state.
    animator().setTrigger("NoSuchTrigger");  // ignored
    h.step();
    EXPECT_EQ(animator().currentStateName(), "idle");

    animator().setTrigger("show");
    h.step();  // transition this frame, clip starts at 0
    EXPECT_EQ(animator().currentStateName(), "shown");
    EXPECT_FALSE(panel().findChild("Star")->activeSelf());
    EXPECT_EQ(panel().getComponent<Image>()->color.a, 0.0f);

    h.step(25);  // 0.25 s into the clip
    EXPECT_TRUE(panel().findChild("Star")->activeSelf());
    // The alpha curve runs from 0 to 1 in 0.5 s, so 0.25 s gives 0.5; the height and the angle are
    // likewise at half of 10 and 90.
    EXPECT_NEAR(panel().getComponent<Image>()->color.a, 0.5f, 1e-4);
    // Ease-out at half time gives 1 - 0.5^3 = 0.875, where a linear curve would give 0.5.
    EXPECT_NEAR(panel().transform().localScale().x, 1.0f - 0.125f, 1e-3);  // ease-out
    EXPECT_NEAR(h.obj("Canvas").transform().localPosition().y, 5.0f, 1e-3);
    EXPECT_NEAR(panel().transform().localEulerAngles().z, 45.0f, 1e-2);
    // The curve names only the z component, so x must keep its own value.
    EXPECT_NEAR(panel().transform().localEulerAngles().x, 0.0f, 1e-2);
    // The first event is due at 0.3 s and the clip is at 0.25 s.
    EXPECT_TRUE(h.obj("Canvas").getComponent<AnimProbe>()->taken.empty());

    // Now at 0.35 s: past the event at 0.3 s but short of the one at 0.4 s.
    h.step(10);
    EXPECT_EQ(h.obj("Canvas").getComponent<AnimProbe>()->taken, (std::vector<int>{5}));
    EXPECT_EQ(panel().getComponent<AnimProbe>()->pings, 0);
    // Now at 0.45 s, which passes the Panel event.
    h.step(10);
    EXPECT_EQ(panel().getComponent<AnimProbe>()->pings, 1);
    // Far past the end of a clip that does not loop, so the event must not come round again.
    h.step(100);
    EXPECT_EQ(h.obj("Canvas").getComponent<AnimProbe>()->taken.size(), 1u);
    EXPECT_EQ(animator().currentStateName(), "shown");  // no way out but "open"
}

TEST_F(AnimatorComponent, BoolTransitionsFromAnyStateAndSpeedScalesTime) {
    animator().setBool("open", true);
    h.step();
    EXPECT_EQ(animator().currentStateName(), "open");
    EXPECT_TRUE(animator().getBool("open"));
    h.step(3);
    EXPECT_EQ(animator().currentStateName(), "open");  // not re-entered every frame
    // The state has no clip and its time is measured against one second: three frames of 0.01 s
    // give 0.03.
    EXPECT_NEAR(animator().normalizedTime(), 0.03f, 1e-4);

    animator().speed = 2.0f;
    h.step(10);
    // Ten frames at double speed add 0.2 to the 0.03 already there.
    EXPECT_NEAR(animator().normalizedTime(), 0.23f, 1e-4);
}

// The pose a clip gives an object some seconds on is where it then is, at the animator's speed, clamped at the
// clip's end; a stopped animator holds it, and an object the clip does not move or turn has none.
TEST_F(AnimatorComponent, ThePoseAheadIsWhereTheClipThenPutsTheObject) {
    animator().setTrigger("show");
    // One frame takes the transition and five move the clip, so it stands at 0.05 s.
    h.step(6);
    glm::vec3 at, turn;
    ASSERT_TRUE(animator().localPoseAhead(panel(), 0.2f, at, turn));
    EXPECT_EQ(at, panel().transform().localPosition());  // the clip only turns the panel
    // Asks for the pose at 0.05 + 0.2 = 0.25 s; the 20 frames that follow bring the clip to that
    // time.
    ASSERT_TRUE(animator().localPoseAhead(h.obj("Canvas"), 0.2f, at, turn));
    h.step(20);
    EXPECT_NEAR(at.y, h.obj("Canvas").transform().localPosition().y, 1e-3);
    // From 0.25 s this looks at 0.35 s, where the panel has turned 0.35 / 0.5 * 90 = 63 degrees.
    ASSERT_TRUE(animator().localPoseAhead(panel(), 0.1f, at, turn));
    animator().speed = 2.0f;
    glm::vec3 twiceAt, twiceTurn;
    // At double speed 0.05 s ahead covers 0.1 s of the clip, so both questions mean the same
    // moment.
    ASSERT_TRUE(animator().localPoseAhead(panel(), 0.05f, twiceAt, twiceTurn));
    EXPECT_NEAR(turn.z, twiceTurn.z, 1e-3);
    // Five frames at double speed move the clip by 0.1 s, to the moment predicted above.
    h.step(5);
    EXPECT_NEAR(panel().transform().localEulerAngles().z, turn.z, 1e-2);
    // Five seconds ahead lies beyond the end, so the last key's height of 10 is the answer.
    ASSERT_TRUE(animator().localPoseAhead(h.obj("Canvas"), 5.0f, at, turn));
    EXPECT_NEAR(at.y, 10.0f, 1e-4);

    animator().enabled = false;
    const float held = h.obj("Canvas").transform().localPosition().y;
    ASSERT_TRUE(animator().localPoseAhead(h.obj("Canvas"), 0.2f, at, turn));
    EXPECT_NEAR(at.y, held, 1e-4);
    // The clip only switches Star on and off, which gives it no pose to predict.
    EXPECT_FALSE(animator().localPoseAhead(*panel().findChild("Star"), 0.2f, at, turn));
}

TEST_F(AnimatorComponent, TimeScaleZeroHoldsItUnlessItRunsOnRealTime) {
    animator().setTrigger("show");
    h.step();
    h.engine().setTimeScale(0.0f);
    h.step(10);
    EXPECT_NEAR(animator().normalizedTime(), 0.0f, 1e-4);
    animator().unscaledTime = true;
    h.step(10);
    // Ten real frames make 0.1 s, a fifth of the 0.5 s clip. The frames run while time stood still
    // must not be made up.
    EXPECT_NEAR(animator().normalizedTime(), 0.2f, 1e-4);
}

TEST_F(AnimatorComponent, ShowingTheObjectAgainStartsFromTheDefaultState) {
    animator().setTrigger("show");
    h.step(5);
    ASSERT_EQ(animator().currentStateName(), "shown");
    h.obj("Canvas").setActive(false);
    h.step(5);
    h.engine().roots()[0]->setActive(true);
    // No frame is stepped between showing the object and this check, so the return to "idle"
    // cannot wait for the next update.
    EXPECT_EQ(animator().currentStateName(), "idle");
}

// A destroyed sibling shifts every later child index, so a clip addressing by
// index would animate the wrong object; clips name their objects.
TEST(AnimatorSceneData, ClipsThatStepByChildIndexAreRefused) {
    Harness h;
    auto& lib = h.engine().system<AnimationSystem>()->library();
    // An index step is refused at the start of a path, after a name and when it is the whole path.
    for (const char* path : {"#3/#1/#4", "Hud/#1", "#0"}) {
        SCOPED_TRACE(path);
        // The path is spliced into otherwise valid JSON, first as a curve's path and further down
        // as an event's target, since both address objects.
        const std::string curve = std::string(R"({"clips": {"c": {"curves": [{"path": ")") + path +
                                  R"(", "property": "active", "keys": [{"time": 0, "value": 1}]}]}},
                                     "states": [{"name": "a", "clip": "c"}]})";
        try {
            lib.addController("indexed", curve);
            ADD_FAILURE() << "accepted " << path;
        } catch (const AnimDataError& e) {
            EXPECT_NE(std::string(e.what()).find("name their objects"), std::string::npos) << e.what();
        }
        const std::string event = std::string(R"({"clips": {"c": {"events": [{"time": 0, "target": ")") + path +
                                  R"(", "call": "AnimProbe.Ping"}]}}, "states": [{"name": "a", "clip": "c"}]})";
        EXPECT_THROW(lib.addController("indexed_event", event), AnimDataError);
    }
    // The same kind of controller with a plain path is accepted, which shows that the index steps
    // caused the refusals above.
    EXPECT_NO_THROW(lib.addController("named", R"({"clips": {"c": {"curves": [{"path": "Hud/Counters/Lightning",
        "property": "active", "keys": [{"time": 0, "value": 1}]}]}}, "states": [{"name": "a", "clip": "c"}]})"));
}

TEST(AnimatorSceneData, BrokenControllersAndUnknownEventOperationsStopTheLoad) {
    struct Case {
        const char* controller;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"clips": {"c": {"events": [{"time": 0, "call": "NoSuchClass.Op"}]}}, "states": [{"name": "a", "clip": "c"}]})",
         "unknown component class \"NoSuchClass\""},
        {R"({"clips": {"c": {"events": [{"time": 0, "call": "AnimProbe.Nope"}]}}, "states": [{"name": "a", "clip": "c"}]})",
         "\"AnimProbe\" has no operation \"Nope\""},
        {R"({"clips": {"c": {"events": [{"time": 0, "call": "AnimProbe.Take", "arg": "x"}]}}, "states": [{"name": "a", "clip": "c"}]})",
         "does not fit the operation"},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so the controller named "bad" does not carry over from the
        // one before.
        Harness h;
        // Adding the controller must succeed here, as it stands outside the try block; the bad
        // event operation comes out only when a scene uses it.
        h.engine().system<AnimationSystem>()->library().addController("bad", c.controller);
        try {
            h.loadString(R"({"objects": [{"name": "x", "components": [{"type": "Animator", "controller": "bad"}]}]})",
                         "scene_with_bad_animator");
            ADD_FAILURE() << "loaded: " << c.controller;
        } catch (const SceneError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("scene_with_bad_animator"), std::string::npos) << m;
            // The message must lead to the exact field in the scene, besides naming the scene and
            // the problem.
            EXPECT_NE(m.find("/objects/0/components/0/controller"), std::string::npos) << m;
            EXPECT_NE(m.find(c.expected), std::string::npos) << m;
        }
    }
    Harness h;
    // A state that names a missing clip is refused as soon as the controller is added, before a
    // scene is involved.
    EXPECT_THROW(h.engine().system<AnimationSystem>()->library().addController(
                     "broken", R"({"states": [{"name": "a", "clip": "missing"}]})"),
                 AnimDataError);
    // A name the library does not hold can be noticed only when the scene asks for it.
    try {
        h.loadString(R"({"objects": [{"name": "x", "components": [{"type": "Animator", "controller": "absent"}]}]})",
                     "s");
        ADD_FAILURE() << "loaded a missing controller";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("'absent' not found"), std::string::npos) << e.what();
    }
}

}  // namespace

// The operation names must equal those in the controllers' "call" strings. "Nope" is left out, and
// the unknown operation case depends on that.
CC_REGISTER_COMPONENT(AnimProbe) {
    t.op("Take", &AnimProbe::Take);
    t.op("Ping", &AnimProbe::Ping);
}

}  // namespace cc::test
