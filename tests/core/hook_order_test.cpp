/*
 * Pins the order in which the engine calls behaviour hooks by comparing the text log that
 * HookLogger writes, one label and hook name per entry. Creation and activation run inside the
 * call that loads, adds or activates; start waits for the next step and runs once. The log tests
 * therefore alternate an action with takeLog, which empties the log, so that a comparison holds
 * only what that action caused. The last test asks the engine for its live behaviours instead.
 */
#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/hook_log.h"

using namespace cc;
using cc::test::Harness;
using cc::test::hookLog;
using cc::test::HookLogger;

namespace {
// Returns a copy and clears the shared log; a test that skips a drain would find the earlier
// entries in its next comparison.
std::vector<std::string> takeLog() {
    auto out = hookLog();
    hookLog().clear();
    return out;
}
}  // namespace

TEST(HookOrder, EveryCreationOfASceneRunsBeforeAnyStart) {
    hookLog().clear();
    Harness h;
    h.load("Level");
    // Inactive "hidden" gets nothing yet; starts wait for the first frame.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"root:create", "root:activate", "a:create", "a:activate",
                                                   "crate:create", "crate:activate"}));
    h.step();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"root:start", "a:start", "crate:start"}));
    h.step(3);
    EXPECT_TRUE(takeLog().empty());
}

TEST(HookOrder, InactiveObjectIsCreatedOnFirstActivationAndParentReachesChildren) {
    hookLog().clear();
    Harness h;
    h.load("Level");
    h.step();
    takeLog();
    GameObject& root = h.obj("root");
    GameObject* hidden = root.child(1);
    hidden->setActive(true);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"hidden:create", "hidden:activate"}));
    root.setActive(false);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"root:deactivate", "a:deactivate", "hidden:deactivate"}));
    // The object keeps its own flag when a parent goes inactive, which is why activating root
    // brings it back without another setActive on it.
    EXPECT_FALSE(hidden->activeInHierarchy());
    EXPECT_TRUE(hidden->activeSelf());
    root.setActive(true);
    // Created once only; start of "hidden" still owed.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"root:activate", "a:activate", "hidden:activate"}));
    h.step();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"hidden:start"}));
}

TEST(HookOrder, StartRunsBeforeFirstPhysicsStepAndFrame) {
    hookLog().clear();
    Harness h;
    GameObject& o = h.engine().createObject("o");
    auto& b = o.addComponent<HookLogger>();
    b.label = "b";
    b.logFrames = true;
    // The label is still empty here because creation and activation run inside addComponent,
    // before it is set.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{":create", ":activate"}));
    // One physics step is 0.02 s, so a frame this long owes one at once; the Harness's usual 0.01
    // s frame would owe none.
    h.frameSeconds = 0.02;
    h.step();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"b:start", "b:physics", "b:frame"}));
}

TEST(HookOrder, DisabledBehaviourIsCreatedButNotStartedUntilEnabled) {
    hookLog().clear();
    Harness h;
    h.loadString(R"({"objects": [{"name": "o", "components": [{"type": "HookLogger", "label": "x", "enabled": false}]}]})");
    h.step(2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"x:create"}));
    h.obj("o").getComponent<HookLogger>()->setEnabled(true);
    h.step();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"x:activate", "x:start"}));
}

TEST(HookOrder, SceneLoadDestroysTheOldSceneAndPauseReachesLiveBehaviours) {
    hookLog().clear();
    Harness h;
    h.load("Level");
    h.step();
    takeLog();
    h.appPause(true);
    auto paused = takeLog();
    // These are root, a and crate; hidden is inactive and gets no pause.
    EXPECT_EQ(paused.size(), 3u);
    EXPECT_EQ(paused.front(), "root:pause");
    h.load("Menu");
    auto log = takeLog();
    // Deactivation before destruction for every behaviour; none created twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:deactivate"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:destroy"), 1);
    EXPECT_LT(std::find(log.begin(), log.end(), "a:deactivate"), std::find(log.begin(), log.end(), "a:destroy"));
    // Never created, so never destroyed.
    EXPECT_EQ(std::count(log.begin(), log.end(), "hidden:destroy"), 0);
    EXPECT_EQ(h.engine().sceneName(), "Menu");
    EXPECT_EQ(h.engine().sceneBuildIndex(), 1);
}

// The live behaviours of a kind are those of active objects that are enabled, in the order they came
// alive, and they follow activation and enabling at once.
TEST(HookOrder, LiveBehavioursOfAKindAreTheActiveEnabledOnesInTheOrderTheyCameAlive) {
    hookLog().clear();
    Harness h;
    GameObject& first = h.engine().createObject("first");
    GameObject& second = h.engine().createObject("second");
    GameObject& hidden = h.engine().createObject("hidden");
    // Added to second before first, so the list shows the order of coming alive and not that of
    // creating the objects.
    auto& b2 = second.addComponent<HookLogger>();
    auto& b1 = first.addComponent<HookLogger>();
    hidden.addComponent<HookLogger>();
    // Live until now, as its component was added while the object was active; the deactivation
    // takes it off the list.
    hidden.setActive(false);
    EXPECT_EQ(h.engine().liveBehavioursOf<HookLogger>(), (std::vector<HookLogger*>{&b2, &b1}));
    b2.setEnabled(false);
    EXPECT_EQ(h.engine().liveBehavioursOf<HookLogger>(), (std::vector<HookLogger*>{&b1}));
    b2.setEnabled(true);
    hidden.setActive(true);
    const std::vector<HookLogger*> live = h.engine().liveBehavioursOf<HookLogger>();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[0], &b1);
    EXPECT_EQ(live[1], &b2);  // alive again after the first
    EXPECT_EQ(&live[2]->gameObject(), &hidden);
}
