/*
 * Covers the life of engine objects: deferred and delayed destruction, copying from templates, and
 * moving within the hierarchy. A Handle is the probe for destruction, since it can still be asked
 * after its target is gone, where a raw pointer could not. An object destroyed without a delay
 * goes during the next step, so the checks for an empty handle follow a step or a scene load.
 */
#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "support/harness.h"
#include "support/hook_log.h"

using namespace cc;
using cc::test::Harness;

TEST(Destroy, IsDeferredToTheEndOfTheFrameAndHandlesThenReadNone) {
    Harness h;
    GameObject& o = h.engine().createObject("o");
    GameObject& child = h.engine().createObject("child", &o);
    auto& b = child.addComponent<cc::test::HookLogger>();
    Handle<GameObject> ho(o), hc(child);
    Handle<cc::test::HookLogger> hb(b);
    h.engine().destroy(&o);
    EXPECT_TRUE(ho);  // still there until the frame ends
    h.step();
    // Only the parent was passed to destroy; the child and the child's component went with it.
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hb);
    EXPECT_EQ(ho.get(), nullptr);
}

TEST(Destroy, DelayCountsScaledTime) {
    Harness h;
    Handle<GameObject> o(h.engine().createObject("o"));
    h.engine().destroy(o.get(), 0.5f);
    h.stepSeconds(0.45);
    EXPECT_TRUE(o);
    h.engine().setTimeScale(0);
    // The second spent at scale 0 does not count: 0.45 s of the 0.5 s delay is used up, and the
    // 0.1 s after the pause carries it past the end.
    h.stepSeconds(1);
    EXPECT_TRUE(o);
    h.engine().setTimeScale(1);
    h.stepSeconds(0.1);
    EXPECT_FALSE(o);
}

TEST(Destroy, ASlotReusedByANewObjectDoesNotReviveAnOldHandle) {
    Harness h;
    Handle<GameObject> old(h.engine().createObject("old"));
    h.engine().destroy(old.get());
    h.step();
    // Created after the old object is gone, so it may take the freed slot; the old handle must
    // still read none.
    GameObject& fresh = h.engine().createObject("fresh");
    EXPECT_FALSE(old);
    EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST(Destroy, SceneUnloadDestroysEverythingAndComponentsCanGoAlone) {
    Harness h;
    h.load("Level");
    Handle<GameObject> crate(h.obj("crate1"));
    Handle<cc::test::HookLogger> logger(crate->getComponent<cc::test::HookLogger>());
    h.engine().destroy(logger.get());
    h.step();
    EXPECT_FALSE(logger);
    EXPECT_TRUE(crate);
    h.load("Menu");
    EXPECT_FALSE(crate);
}

TEST(Instantiate, CopiesATemplateWithItsOwnBehavioursAndRunsCreationAtOnce) {
    // The log is not tied to a Harness, so crate entries left by earlier tests would spoil the
    // count of two below.
    cc::test::hookLog().clear();
    Harness h;
    GameObject& parent = h.engine().createObject("parent");
    GameObject* a = h.engine().instantiate("crate", &parent);
    GameObject* b = h.engine().instantiate("crate", glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->parent(), &parent);
    EXPECT_EQ(a->tag(), "redBoxes");
    EXPECT_NE(a->getComponent<cc::test::HookLogger>(), b->getComponent<cc::test::HookLogger>());
    EXPECT_EQ(std::count(cc::test::hookLog().begin(), cc::test::hookLog().end(), "crate:create"), 2);
    EXPECT_FLOAT_EQ(b->transform().position().x, 5);
    EXPECT_EQ(h.engine().instantiate("no-such-template"), nullptr);
}

TEST(Hierarchy, ReparentingKeepsTheWorldPoseAndChildOrder) {
    Harness h;
    GameObject& a = h.engine().createObject("a");
    a.transform().setPosition({10, 0, 0});
    a.transform().setLocalEulerAngles({0, 90, 0});
    GameObject& c = h.engine().createObject("c");
    c.transform().setPosition({1, 2, 3});
    c.setParent(&a);
    EXPECT_NEAR(glm::distance(c.transform().position(), glm::vec3(1, 2, 3)), 0, 1e-5);
    EXPECT_EQ(a.child(0), &c);
    EXPECT_EQ(a.child(1), nullptr);
    GameObject& d = h.engine().createObject("d", &a);
    EXPECT_EQ(d.siblingIndex(), 1);
    // Moving the parent moves the child and bumps its pose version.
    const uint64_t v = c.transform().version();
    // The child keeps its offset of -9 in x from the parent, so with the parent at the origin its
    // x goes from 1 to -9.
    a.transform().setPosition({0, 0, 0});
    EXPECT_GT(c.transform().version(), v);
    EXPECT_NEAR(c.transform().position().x, -9, 1e-5);
    // Forward is -Z; a yaw of 90 degrees turns it to -X.
    EXPECT_NEAR(glm::distance(a.transform().forward(), glm::vec3(-1, 0, 0)), 0, 1e-5);
}
