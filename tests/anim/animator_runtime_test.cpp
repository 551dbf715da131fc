/*
 * Checks the controller parser and the state machine without an engine. Controllers are parsed
 * from JSON text, parameters are set, and update() is given seconds by hand; the animated values
 * and passed events of that update are then read from an AnimatorOutput. An update that takes a
 * transition starts the new state at time 0 whatever its length, so many tests use update(0) to
 * enter a state before they measure. The last tests cover parse errors and the sampling of single
 * curves.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/anim_data_error.h"
#include "platform/anim/animator_runtime.h"

namespace cc {
namespace {

// A canvas-like controller: an idle state, a "clock" state entered by trigger from any
// state and left at its end, and a window that a bool opens and closes.
const char* kCanvas = R"({
  "parameters": [
    {"name": "clock", "type": "trigger"},
    {"name": "open", "type": "bool"},
    {"name": "power", "type": "float", "default": 0}
  ],
  "clips": {
    "idle": {"loop": true, "length": 1.0, "curves": [
      {"path": "Window", "property": "active", "keys": [{"time": 0, "value": false}]}]},
    "clock": {"length": 0.5, "curves": [
      {"path": "Clock", "property": "localScale", "keys": [
        {"time": 0, "value": [0, 0, 0], "ease": "linear"}, {"time": 0.5, "value": [2, 2, 2]}]}],
      "events": [{"time": 0.25, "call": "Sounds.Tick", "arg": 3}]},
    "opened": {"loop": true, "length": 1.0, "curves": [
      {"path": "Window", "property": "active", "keys": [{"time": 0, "value": true}]},
      {"path": "Window", "property": "alpha", "keys": [
        {"time": 0, "value": 0, "ease": "easeOut"}, {"time": 1, "value": 1}]}],
      "events": [{"time": 0.0, "call": "Window.Opened"}]}
  },
  "default": "idle",
  "states": [
    {"name": "idle", "clip": "idle"},
    {"name": "clock", "clip": "clock"},
    {"name": "opened", "clip": "opened"},
    {"name": "fast", "clip": "clock", "speed": 2}
  ],
  "transitions": [
    {"from": "*", "to": "clock", "when": ["clock"]},
    {"from": "clock", "to": "idle", "exitTime": 1.0},
    {"from": "idle", "to": "opened", "when": [{"param": "open", "is": true}]},
    {"from": "opened", "to": "idle", "when": [{"param": "open", "is": false}], "duration": 0.2},
    {"from": "idle", "to": "fast", "when": [{"param": "power", "greater": 0.5}]}
  ]
})";

// The file name passed here opens the parser's messages, which is why a broken case can expect
// "canvas.controller.json/states".
std::shared_ptr<const AnimatorController> load(const char* text) {
    return parseAnimatorController(nlohmann::json::parse(text), "canvas", "canvas.controller.json", nullptr);
}

// Null means that the last update did not drive this property, which some tests expect. The
// pointer leads into out, so it must be read before the next update fills out again.
const AnimatedValue* find(const AnimatorOutput& out, const std::string& path, AnimProperty p) {
    for (const auto& v : out.values)
        if (v.path == path && v.property == p) return &v;
    return nullptr;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Each test gets its own runtime, which begins in "idle".
    AnimatorRuntime anim{load(kCanvas)};
    AnimatorOutput out;
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
    EXPECT_EQ(anim.currentStateName(), "idle");
    ASSERT_TRUE(anim.setTrigger("clock"));
    anim.update(0.02f, out);
    EXPECT_EQ(anim.currentStateName(), "clock");
    anim.update(0.1f, out);
    anim.update(0.1f, out);
    // Not restarted by the any-state transition: the trigger was used up.
    EXPECT_EQ(anim.currentStateName(), "clock");
    // Only the two steps of 0.1 s count: 0.2 / 0.5 = 0.4. The 0.02 s of the update that took the
    // transition is not added.
    EXPECT_NEAR(anim.normalizedTime(), 0.4f, 1e-4);
    // The clip ends, the exit-time transition goes back to idle, and idle stays.
    anim.update(0.35f, out);
    // 0.2 + 0.35 = 0.55 s is past the 0.5 s clip, so the exit time of 1.0 has been reached.
    EXPECT_EQ(anim.currentStateName(), "idle");
    anim.update(1.0f, out);
    EXPECT_EQ(anim.currentStateName(), "idle");

    // Firing it again while in "clock" restarts the state from its beginning.
    anim.setTrigger("clock");
    anim.update(0.02f, out);
    anim.update(0.2f, out);
    anim.setTrigger("clock");
    // A zero step takes the transition without moving time, so the restarted state stands at
    // exactly 0 and not at the 0.4 it had reached.
    anim.update(0.0f, out);
    EXPECT_EQ(anim.currentStateName(), "clock");
    EXPECT_NEAR(anim.normalizedTime(), 0.0f, 1e-4);
}

TEST_F(AnimatorTest, MissingOrMistypedParametersAreIgnored) {
    // One unknown name, then setters used on parameters of another type. Each must report false
    // and leave the parameter as it was.
    EXPECT_FALSE(anim.setTrigger("ColorTextCountBalls"));
    EXPECT_FALSE(anim.setBool("clock", true));
    EXPECT_FALSE(anim.setTrigger("open"));
    EXPECT_FALSE(anim.setFloat("open", 1.0f));
    anim.update(0.1f, out);
    EXPECT_EQ(anim.currentStateName(), "idle");
    EXPECT_FALSE(anim.getBool("open"));
}

TEST_F(AnimatorTest, BoolOpensAndClosesWithCrossFade) {
    anim.setBool("open", true);
    // This transition has no duration, so the state changes at once and the clip starts at 0.
    anim.update(0.01f, out);
    EXPECT_EQ(anim.currentStateName(), "opened");
    anim.update(0.5f, out);
    const AnimatedValue* alpha = find(out, "Window", AnimProperty::Alpha);
    ASSERT_NE(alpha, nullptr);
    // Ease-out at half time is past the linear halfway mark: 1 - 0.5^3.
    EXPECT_NEAR(alpha->value[0], 0.875f, 1e-3);
    EXPECT_EQ(find(out, "Window", AnimProperty::Active)->value[0], 1.0f);

    anim.setBool("open", false);
    // Begins the fade without using up any of its 0.2 s.
    anim.update(0.0f, out);
    EXPECT_TRUE(anim.isInTransition());
    anim.update(0.15f, out);  // 3/4 into the 0.2 s fade towards idle
    EXPECT_TRUE(anim.isInTransition());
    EXPECT_EQ(find(out, "Window", AnimProperty::Active)->value[0], 0.0f);  // switches past halfway
    // 0.15 + 0.1 = 0.25 s is more than the fade lasts, so it ends within this step.
    anim.update(0.1f, out);
    EXPECT_FALSE(anim.isInTransition());
    EXPECT_EQ(anim.currentStateName(), "idle");
}

TEST_F(AnimatorTest, ClipCurvesAreSampledLinearlyAndStateSpeedScalesTime) {
    anim.setTrigger("clock");
    anim.update(0.0f, out);
    anim.update(0.125f, out);
    const AnimatedValue* scale = find(out, "Clock", AnimProperty::LocalScale);
    ASSERT_NE(scale, nullptr);
    // One bit per component: x, y and z are all driven.
    EXPECT_EQ(scale->mask, 0b111u);
    // 0.125 s is a quarter of the clip, and a quarter of the way from 0 to 2 is 0.5.
    EXPECT_NEAR(scale->value[1], 0.5f, 1e-4);

    AnimatorRuntime fast(load(kCanvas));
    // The transition needs a value greater than 0.5.
    fast.setFloat("power", 1.0f);
    fast.update(0.0f, out);
    ASSERT_EQ(fast.currentStateName(), "fast");
    fast.update(0.125f, out);
    // The "fast" state plays the same clip at speed 2, so 0.125 s covers 0.25 s of it: half of 2
    // is 1.
    EXPECT_NEAR(find(out, "Clock", AnimProperty::LocalScale)->value[0], 1.0f, 1e-4);
}

TEST_F(AnimatorTest, EventsFireOnceWhenPassedAndAgainEachLoop) {
    anim.setTrigger("clock");
    anim.update(0.0f, out);
    // At 0.2 s the event at 0.25 s is still ahead; the next step reaches 0.3 s and passes it.
    anim.update(0.2f, out);
    EXPECT_TRUE(out.events.empty());
    anim.update(0.1f, out);
    ASSERT_EQ(out.events.size(), 1u);
    EXPECT_EQ(out.events[0]->operation, "Sounds.Tick");
    EXPECT_EQ(out.events[0]->argument, 3);
    anim.update(0.1f, out);
    // At 0.4 s the event lies behind, and the list must hold only what this step passed.
    EXPECT_TRUE(out.events.empty());

    // A looping state fires its time-0 event on entry and at each new loop.
    AnimatorRuntime window(load(kCanvas));
    window.setBool("open", true);
    window.update(0.0f, out);
    ASSERT_EQ(out.events.size(), 1u);
    EXPECT_EQ(out.events[0]->operation, "Window.Opened");
    // 0.6 s stays within the first loop; the next step reaches 1.2 s and crosses one loop start.
    window.update(0.6f, out);
    EXPECT_TRUE(out.events.empty());
    window.update(0.6f, out);
    EXPECT_EQ(out.events.size(), 1u);
    // From 1.2 s to 3.2 s the starts at 2 and 3 are crossed, and a long step must not merge them
    // into one event.
    window.update(2.0f, out);  // two more loops in one long step
    EXPECT_EQ(out.events.size(), 2u);
}

TEST_F(AnimatorTest, PendingTriggerWaitsForATransitionThatUsesIt) {
    const char* text = R"({
      "parameters": [{"name": "go", "type": "trigger"}, {"name": "back", "type": "bool"}],
      "default": "a",
      "states": [{"name": "a"}, {"name": "b"}, {"name": "c"}],
      "transitions": [
        {"from": "a", "to": "b", "when": [{"param": "back", "is": false}], "exitTime": 0.5},
        {"from": "b", "to": "c", "when": ["go"]}
      ]})";
    // The first transition also needs "back" to be false, which it is without being set.
    AnimatorRuntime r(load(text));
    r.setTrigger("go");  // nothing in "a" listens to it yet
    r.update(0.3f, out);
    EXPECT_EQ(r.currentStateName(), "a");
    r.update(0.3f, out);  // exit time 0.5 of the one-second empty state
    EXPECT_EQ(r.currentStateName(), "b");
    // The trigger has outlived two updates and a transition that did not use it, and is spent only
    // here.
    r.update(0.01f, out);
    EXPECT_EQ(r.currentStateName(), "c");
    // play() changes the state directly, with no transition from "c" to "a" in the data. An
    // unknown name returns false and leaves the state alone.
    EXPECT_TRUE(r.play("a"));
    EXPECT_FALSE(r.play("nowhere"));
    EXPECT_EQ(r.currentStateName(), "a");
}

// A band that slides in, holds and eases back out, then leaves for a state that drives
// nothing: whatever the last sample put there stays for good.
const char* kSlide = R"({
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "stop", "type": "trigger"}],
  "clips": {"slide": {"length": 2.9, "curves": [
    {"path": "Band", "property": "anchoredPosition.y", "keys": [
      {"time": 0, "value": 0, "ease": "easeOut"}, {"time": 0.4, "value": 80, "ease": "linear"},
      {"time": 2.5, "value": 80, "ease": "easeIn"}, {"time": 2.9, "value": 0}]}]}},
  "default": "idle",
  "states": [{"name": "idle"}, {"name": "slide", "clip": "slide"}],
  "transitions": [
    {"from": "*", "to": "slide", "when": ["go"]},
    {"from": "slide", "to": "idle", "when": ["stop"]},
    {"from": "slide", "to": "idle", "exitTime": 1.0}]
})";

TEST(AnimatorClipEnd, AClipThatEndsAppliesItsLastKeyframeAtEveryFrameRate) {
    // Coarse rates step over the end. At 8 frames a second the clip is sampled at 2.875 s and next
    // at 3.0 s, so without a final sample at 2.9 s the band would stay short of 0.
    for (int fps : {8, 11, 20, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        AnimatorRuntime r(load(kSlide));
        AnimatorOutput out;
        float band = -1.0f;  // what the object would show: the last value applied
        r.setTrigger("go");
        // Four seconds of frames, enough for the 2.9 s slide and its return to "idle".
        for (int frame = 0; frame < fps * 4; ++frame) {
            r.update(1.0f / static_cast<float>(fps), out);
            // Index 1 is y. Once "idle" drives nothing, band keeps the last value, as an object on
            // screen would.
            if (const AnimatedValue* v = find(out, "Band", AnimProperty::AnchoredPosition)) band = v->value[1];
            // About one second in, between the keys at 0.4 s and 2.5 s that both hold 80.
            if (frame == fps) {
                EXPECT_NEAR(band, 80.0f, 1e-3) << "held in the middle";
            }
        }
        EXPECT_EQ(r.currentStateName(), "idle");
        EXPECT_NEAR(band, 0.0f, 1e-4);
    }
}

TEST(AnimatorClipEnd, ALoopOrAClipLeftBeforeItsEndKeepsWhereItWas) {
    AnimatorRuntime r(load(kSlide));
    AnimatorOutput out;
    r.setTrigger("go");
    r.update(0.0f, out);
    r.update(0.2f, out);
    const float midway = find(out, "Band", AnimProperty::AnchoredPosition)->value[1];
    // Half of the 0.4 s rise has passed; the wide bounds only make sure that the band is at
    // neither end.
    ASSERT_GT(midway, 1.0f);
    ASSERT_LT(midway, 79.0f);
    // Called off halfway up: the slide had not ended, so nothing jumps to its end.
    r.setTrigger("stop");
    r.update(0.05f, out);
    EXPECT_EQ(r.currentStateName(), "idle");
    EXPECT_EQ(find(out, "Band", AnimProperty::AnchoredPosition), nullptr);

    // A looping clip comes round again rather than ending: leaving it applies no end pose.
    AnimatorRuntime window(load(kCanvas));
    window.setBool("open", true);
    window.update(0.0f, out);
    // 2.3 s is in the third loop, well past the clip's length, yet the clip has not ended.
    window.update(2.3f, out);
    window.setBool("open", false);
    window.update(0.0f, out);
    // Longer than the 0.2 s fade, so only "idle" is left, and its clip drives no alpha.
    window.update(0.25f, out);
    ASSERT_FALSE(window.isInTransition());
    EXPECT_EQ(find(out, "Window", AnimProperty::Alpha), nullptr);
}

TEST(AnimatorData, BrokenControllersNameThePathAndProblem) {
    // A controller with one mistake and a piece of the message it must give, in most cases the
    // place in the JSON as well as the problem.
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"states": []})", "canvas.controller.json/states: a layer needs at least one state"},
        {R"({"states": [{"name": "a"}], "default": "b"})", "/default: unknown state 'b'"},
        {R"({"states": [{"name": "a", "clip": "nope"}]})", "/states/0/clip: unknown clip 'nope'"},
        {R"({"states": [{"name": "a"}], "transitions": [{"to": "a", "when": ["x"]}]})",
         "/transitions/0/when/0: unknown parameter 'x'"},
        {R"({"states": [{"name": "a"}], "transitions": [{"to": "a"}]})", "/transitions/0: a transition needs"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "a"}],
             "transitions": [{"to": "a", "when": [{"param": "f", "is": true}]}]})", "does not fit the type"},
        {R"({"parameters": [{"name": "p", "type": "colour"}], "states": [{"name": "a"}]})",
         "/parameters/0/type: unknown parameter type"},
        {R"({"clips": {"c": {"curves": [{"property": "localScale.q", "keys": [{"time": 0, "value": 1}]}]}},
             "states": [{"name": "a"}]})", "/clips/c/curves/0/property: property 'localScale' has no component 'q'"},
        {R"({"clips": {"c": {"curves": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 2]}]}]}},
             "states": [{"name": "a"}]})", "/clips/c/curves/0/keys/0/value: expected 3 component(s), got 2"},
        {R"({"clips": {"c": {"curves": [{"property": "alpha", "keys": [{"time": 1, "value": 1},
             {"time": 0, "value": 0}]}]}}, "states": [{"name": "a"}]})", "/keys/1/time: keys must be in time order"},
        {R"({"clips": {"c": {"curves": [{"property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "bounce"}]}]}},
             "states": [{"name": "a"}]})", "unknown easing 'bounce'"},
    };
    for (const Case& c : cases) {
        // EXPECT_THROW alone would not show the message, so the exception is caught and its text
        // searched.
        try {
            load(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AnimDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorData, ComponentCurvesDriveOnlyTheirComponent) {
    auto clip = parseAnimationClip(nlohmann::json::parse(R"({"curves": [
        {"path": "A/B", "property": "localPosition.y", "keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3}]},
        {"path": "", "property": "color.a", "keys": [{"time": 0, "value": 0.5}]}]})"),
                                   "c", "c.clip.json");
    // The clip states no length, so it takes the time of its latest key.
    EXPECT_FLOAT_EQ(clip.length, 2.0f);
    // The y component is bit 1, and its samples are likewise read from index 1.
    EXPECT_EQ(clip.curves[0].mask, 0b010u);
    // Halfway between 1 at time 0 and 3 at time 2.
    EXPECT_FLOAT_EQ(clip.curves[0].sample(1.0f)[1], 2.0f);
    // Beyond the last key the curve holds its final value instead of running on.
    EXPECT_FLOAT_EQ(clip.curves[0].sample(9.0f)[1], 3.0f);
    // Alpha is the fourth colour component, so it is bit 3 and index 3.
    EXPECT_EQ(clip.curves[1].mask, 0b1000u);
    EXPECT_FLOAT_EQ(clip.curves[1].sample(0.0f)[3], 0.5f);
}

}  // namespace
}  // namespace cc
