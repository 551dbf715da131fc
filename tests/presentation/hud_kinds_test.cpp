// The ball counter and its warning colour written once for both level kinds:
// each reads only its own pool, with its own budget per box.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "photo/photo_pool.h"
#include "shooting/ball_pool.h"
#include "shooting/pool_balls.h"
#include "shooting/boxes_count.h"
#include "support/harness.h"

namespace cc::test {
namespace {

struct CounterKind {
    const char* component;
    int budgetOfSevenBoxes;
    void (*colour)();
    const BallPoolKind& own;
    const BallPoolKind& other;
    friend void PrintTo(const CounterKind& k, std::ostream* os) { *os << k.component; }
};

const CounterKind kCounterKinds[] = {
    {"TextBallsCount", 105, &AnimatorCanvasControl::ColorTextCountBalls, poolBalls::kKind, PoolBallsPhotoLevel::kKind},
    {"TextBallsCount_PhotoLevel", 63, &AnimatorCanvasControl::ColorTextCountBalls_PhotoLevel, PoolBallsPhotoLevel::kKind,
     poolBalls::kKind},
};

// The canvas animator goes to a state named after each trigger it gets.
const char* kCanvasController = R"({
  "parameters": [{"name": "ColorTextCountBalls", "type": "trigger"}, {"name": "return", "type": "trigger"}],
  "default": "idle",
  "states": [{"name": "idle"}, {"name": "ColorTextCountBalls"}, {"name": "return"}],
  "transitions": [{"from": "*", "to": "ColorTextCountBalls", "when": ["ColorTextCountBalls"]},
                  {"from": "*", "to": "return", "when": ["return"]}]
})";

class BallCounterKinds : public ::testing::TestWithParam<CounterKind> {
protected:
    BallCounterKinds() { h.engine().system<AnimationSystem>()->library().addController("kinds_canvas", kCanvasController); }
    // A canvas with the animator and the counter text; no box root, so the box count is the test's.
    void load(int boxes) {
        BoxesCount::_BoxesCount = boxes;
        h.loadString(std::string(R"({"objects": [{"name": "Canvas", "components": [
            {"type": "Animator", "controller": "kinds_canvas"}, {"type": "AnimatorCanvasControl"}],
          "children": [{"name": "Count", "components": [{"type": "Text"}, {"type": ")") +
                         GetParam().component + R"("}]}]}]})",
                     "HudKinds");
        h.step();
    }
    std::string shown() { return h.obj("Canvas/Count").getComponent<Text>()->getText(); }
    std::string animatorState() { return h.obj("Canvas").getComponent<Animator>()->currentStateName(); }
    static void setPool(const BallPoolKind& pool, int left, int atStart, bool started, bool counting) {
        *pool.BallsCount = left;
        *pool.BallsCountForText = atStart;
        *pool.StartBalls = started;
        *pool.BallsCountBool = counting;
    }
    Harness h{std::string(CC_TEST_FIXTURES) + "/census"};
};

TEST_P(BallCounterKinds, ShowsItsOwnPoolsBudgetThenItsCountAndStopsOnlyForItsOwnFastFire) {
    const CounterKind& k = GetParam();
    setPool(k.other, 400, 400, true, true);
    load(7);
    EXPECT_EQ(shown(), std::to_string(k.budgetOfSevenBoxes)) << "before the stream starts";

    setPool(k.own, 50, k.budgetOfSevenBoxes, true, true);
    h.stepSeconds(1.05);
    EXPECT_EQ(shown(), "50");
    // The other kind's pool, counting or not, moves nothing.
    *k.other.BallsCount = 20;
    *k.other.BallsCountBool = false;
    h.stepSeconds(1.05);
    EXPECT_EQ(shown(), "50") << "the other kind's pool moved the counter";
    *k.own.BallsCount = 45;
    h.stepSeconds(1.05);
    EXPECT_EQ(shown(), "45") << "the other kind's fast fire stopped the counter";

    // Its own pool's fast fire ends the refreshes: the last number stays.
    *k.own.BallsCountBool = false;
    h.stepSeconds(1.05);
    *k.own.BallsCount = 40;
    h.stepSeconds(2.0);
    EXPECT_EQ(shown(), "45");
}

// Seven photo boxes start with 63 balls and warn below 31; seven standard ones with 105, below 52.
TEST_P(BallCounterKinds, TheWarningColourComesBelowHalfItsOwnPoolsStartingBalls) {
    const CounterKind& k = GetParam();
    load(7);
    const int start = k.budgetOfSevenBoxes;
    struct Case {
        int left;
        const char* state;
    };
    for (Case c : {Case{start / 2 - 1, "ColorTextCountBalls"}, Case{start / 2, "return"}, Case{0, "ColorTextCountBalls"},
                   Case{start, "return"}}) {
        SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(start));
        // The other pool says the opposite, so a counter reading it would show.
        const bool warns = std::string(c.state) == "ColorTextCountBalls";
        setPool(k.other, warns ? start : 0, start, true, true);
        setPool(k.own, c.left, start, true, true);
        k.colour();
        h.step();
        EXPECT_EQ(animatorState(), c.state);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, BallCounterKinds, ::testing::ValuesIn(kCounterKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
