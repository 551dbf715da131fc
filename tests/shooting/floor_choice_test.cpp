/*
 * Runs the same level start under different memory sizes, stored choices and scene names, and
 * checks which of two floors is shown. Each case gets its own harness, loads a one-box rig, steps
 * one frame and reads the floors, then the mirror toggle. The cases pin three rules: memory
 * decides when no choice is stored, a stored choice overrides memory, and the training scenes go
 * by memory alone.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/toggle.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

struct FloorCase {
    int memoryMb;
    int storedChoice;  // -1: no key
    const char* scene;
    bool mirror;
    friend void PrintTo(const FloorCase& c, std::ostream* os) {
        *os << c.memoryMb << " MB, key " << c.storedChoice << ", " << c.scene;
    }
};

class FloorChoice : public ::testing::TestWithParam<FloorCase> {};

TEST_P(FloorChoice, MirrorOrPlainFloorAtLevelStart) {
    const FloorCase& c = GetParam();
    Harness h(cc::test::gameAssets());
    // Memory and the stored key go in before the scene loads, because the floor is chosen as the
    // level starts.
    h.device().setSystemMemoryMb(c.memoryMb);
    if (c.storedChoice >= 0) h.prefs().setInt("MirrorReflections_Bool", c.storedChoice);
    h.loadString(cc::test::rigLevel(1), c.scene);
    h.step();
    GameObject* floors = h.engine().find("StandardLevel/UpdateControlHolder/Floors");
    ASSERT_NE(floors, nullptr);
    // Child 0 is the mirror floor and child 1 the plain one; exactly one of them may be active.
    EXPECT_EQ(floors->child(0)->activeSelf(), c.mirror);
    EXPECT_EQ(floors->child(1)->activeSelf(), !c.mirror);
    // The pause menu's mirror toggle shows the same choice.
    Toggle* toggle = CanvasControl::GetToggleMirrorReflection.get().get();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getIsOn(), c.mirror);
}

// The first pair pins the memory limit: 4800 MB still gives the plain floor, 4801 MB the mirror.
INSTANTIATE_TEST_SUITE_P(Cases, FloorChoice,
                         ::testing::Values(FloorCase{4800, -1, "1", false}, FloorCase{4801, -1, "1", true},
                                           FloorCase{8000, 0, "1", false}, FloorCase{1000, 1, "1", true},
                                           // The training scenes ignore the stored choice.
                                           FloorCase{1000, 1, "TrainingScene", false},
                                           FloorCase{8000, 0, "TrainingScene2", true}));
