// The laser and the freeze written once for both level kinds: the laser
// stops its own kind's ball stream and ends on its own kind's timer; the
// freeze spends through its own kind's stock button, is refused while its
// own kind's timed bonus runs and keeps its own flag.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "bonuses/animator_boxes.h"
#include "bonuses/bonus_fixture.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/freeze.h"
#include "bonuses/laser.h"
#include "platform/core/engine.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/pool_balls.h"

namespace cc::test {
namespace {

// One row per level kind. The timers are references to the class-wide values themselves, so a test
// that writes through them changes what the running laser reads. The function pointer returns the
// common Laser base, which lets one test body add either component and still query enabled().
struct LaserKindCase {
    const char* name;
    Laser& (*add)(GameObject&);
    ClassWide<int>& ownTimer;
    ClassWide<int>& otherTimer;
    bool photo;
};

// Failures name the kind rather than its bytes.
void PrintTo(const LaserKindCase& k, std::ostream* os) { *os << k.name; }

// The rows mirror each other: the timer that is own in one is other in the next. A laser reading
// the wrong kind's timer therefore fails in whichever row it belongs to.
const LaserKindCase kLaserKinds[] = {
    {"LaserButton", [](GameObject& o) -> Laser& { return o.addComponent<LaserButton>(); }, TimerControl::timer,
     TimerControl_PhotoLevel::timer, false},
    {"LaserButton_PhotoLevel", [](GameObject& o) -> Laser& { return o.addComponent<LaserButton_PhotoLevel>(); },
     TimerControl_PhotoLevel::timer, TimerControl::timer, true},
};

class LaserKinds : public ::testing::TestWithParam<LaserKindCase> {};

// Both timers start at 15, then the other kind's drops to 0 alone, then the laser's own. Only the
// last drop may end the beam, so the order of these steps is what separates the two timers.
TEST_P(LaserKinds, TheBeamStopsItsOwnKindsStreamAndEndsOnItsOwnKindsTimer) {
    const LaserKindCase& k = GetParam();
    Harness h(gameAssets());
    std::string level = rigLevel(20);
    // Inserting two characters before the end lands inside the objects array, ahead of its closing
    // "]}", hence the leading comma.
    level.insert(level.size() - 2, R"(, {"name": "UpdatePhoto", "components": [{"type": "SetActiveUpdateControl_PhotoLevel"}],
                                       "children": [{"name": "p0"}]},
                                      {"name": "LaserHolder"})");
    h.loadString(level, "1");
    h.stepSeconds(2.0);
    poolBalls& pool = *poolBalls::GetPoolBalls.get();
    GameObject& photoDriver = *h.obj("UpdatePhoto").child(0);
    GameObject& beam = *CannonBallControl::LaserCannon.get();
    k.otherTimer = 15;

    Laser& laser = k.add(h.obj("LaserHolder"));
    // Written after the component is added and before the first step, so that step finds 15
    // whatever adding it left in the timer.
    k.ownTimer = 15;
    h.step();
    EXPECT_TRUE(beam.activeSelf());
    // The two checks cross over: the standard row expects the pool disabled and the photo driver
    // active, the photo row the reverse.
    EXPECT_EQ(pool.enabled(), k.photo) << "the standard laser stops the pool behaviour";
    EXPECT_EQ(photoDriver.activeSelf(), !k.photo) << "the photo laser stops the photo update control";

    k.otherTimer = 0;
    h.step();
    EXPECT_TRUE(beam.activeSelf()) << "ended on the other kind's timer";
    k.ownTimer = 0;
    h.step();
    EXPECT_FALSE(beam.activeSelf());
    EXPECT_FALSE(laser.enabled());
    // Both streams must be on in either row, the one the laser stopped and the one it never
    // touched.
    EXPECT_TRUE(pool.enabled());
    EXPECT_TRUE(photoDriver.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, LaserKinds, ::testing::ValuesIn(kLaserKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// StopAnim has no field here because both kinds share it; the process flag is separate for each
// kind, so it tells whose freeze is running.
struct FreezeKindCase {
    const char* component;
    const char* stockComponent;
    ClassWide<bool>& ownTimerActive;
    ClassWide<bool>& otherTimerActive;
    ClassWide<int>& ownTimer;
    ClassWide<int>& otherTimer;
    ClassWide<bool>& ownProcess;
    ClassWide<bool>& otherProcess;
};

// Failures name the kind rather than its bytes.
void PrintTo(const FreezeKindCase& k, std::ostream* os) { *os << k.component; }

const FreezeKindCase kFreezeKinds[] = {
    {"ButtonStopMovingObjects", "ButtonBonus_Count", TimerControl::TimerActive, TimerControl_PhotoLevel::TimerActive,
     TimerControl::timer, TimerControl_PhotoLevel::timer, ButtonStopMovingObjects::StopAnimActiveProcess,
     ButtonStopMovingObjects_PhotoLevel::StopAnimActiveProcess},
    {"ButtonStopMovingObjects_PhotoLevel", "ButtonBonus_Count_PhotoLevel", TimerControl_PhotoLevel::TimerActive,
     TimerControl::TimerActive, TimerControl_PhotoLevel::timer, TimerControl::timer,
     ButtonStopMovingObjects_PhotoLevel::StopAnimActiveProcess, ButtonStopMovingObjects::StopAnimActiveProcess},
};

// The preference key is the same for both kinds, so both rows read their remaining units from it.
// The object name inside the level text must match the path below.
constexpr const char* kFreeze = "ButtonStopMovingObjects";
constexpr const char* kFreezePath = "Canvas/ButtonStopMovingObjects";

// The freeze button of one kind: its press enables the freeze, its stock button spends.
void loadFreeze(Harness& h, const FreezeKindCase& k) {
    // The component name goes in twice, as the click's target and as the component itself, which
    // starts disabled so that only the press enables it.
    h.loadString(std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "ButtonStopMovingObjects", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": ".", "component": ")") + k.component + R"(", "op": "Enable"}]},
          {"type": ")" + k.stockComponent + R"("}, {"type": ")" + k.component + R"(", "enabled": false}],
        "children": [{"name": "Icon"}, {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})");
    h.stepSeconds(1.1);  // the stock button has refreshed
    // No animated group exists in this level, so the count is set by hand; at 0 the freeze would
    // refuse because nothing moves.
    AnimatorBoxesControl::AnimationIntObjects = 1;
    k.ownTimer = 15;
    k.otherTimer = 15;
}

class FreezeKinds : public ::testing::TestWithParam<FreezeKindCase> {};

TEST_P(FreezeKinds, TheFreezeSpendsThroughItsOwnKindsStockAndEndsOnItsOwnKindsTimer) {
    const FreezeKindCase& k = GetParam();
    Harness h(gameAssets());
    loadFreeze(h, k);
    k.otherTimerActive = true;
    h.tap(kFreezePath);
    // The press only enables the component; its check comes a moment later. Spending then takes
    // the stock from 2 to 1.
    h.stepSeconds(0.15);
    EXPECT_EQ(h.prefs().getInt(kFreeze), 1) << "the unit was not spent";
    EXPECT_TRUE(AnimatorBoxesControl::StopAnim.get()) << "refused while the other kind's bonus runs";
    EXPECT_TRUE(k.ownProcess.get());
    EXPECT_FALSE(k.otherProcess.get());

    k.otherTimer = 0;
    h.step();
    EXPECT_TRUE(AnimatorBoxesControl::StopAnim.get()) << "ended on the other kind's timer";
    k.ownTimer = 0;
    h.step();
    EXPECT_FALSE(AnimatorBoxesControl::StopAnim.get());
    EXPECT_FALSE(k.ownProcess.get());
}

TEST_P(FreezeKinds, WhileItsOwnKindsTimedBonusRunsTheFreezeDoesNothing) {
    const FreezeKindCase& k = GetParam();
    Harness h(gameAssets());
    loadFreeze(h, k);
    h.tap(kFreezePath);  // the button refreshed before the bonus began
    // Raised after the tap, so the press gets through and it is the freeze's own later check that
    // refuses, leaving the stock at 2.
    k.ownTimerActive = true;
    h.stepSeconds(0.15);
    EXPECT_EQ(h.prefs().getInt(kFreeze), 2);
    EXPECT_FALSE(AnimatorBoxesControl::StopAnim.get());
    EXPECT_FALSE(k.ownProcess.get());
}

// Test names take letters, digits and underscores, which the component names satisfy, and each
// row's name must be unique.
INSTANTIATE_TEST_SUITE_P(BothLevelKinds, FreezeKinds, ::testing::ValuesIn(kFreezeKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
