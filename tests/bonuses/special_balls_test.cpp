// Special balls on the real level rig: the stream that replaces fast fire and
// smashes every colour, the one-colour ball's clearing and its miss, and the
// pickups that show now and then.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "bonuses/bomb_bonus.h"
#include "bonuses/bonus_fixture.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/fast_fire.h"
#include "bonuses/special_ball_one_colour.h"
#include "bonuses/special_ball_pickups.h"
#include "bonuses/special_balls.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs_store.h"
#include "presentation/announcements.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"

namespace cc::test {
namespace {

struct Box {
    int group;  // 0 red, 1 green, 2 blue
    float x, y, z;
};

const char* const kUnits[] = {"box_red", "box_green", "box_blue"};
const char* const kTags[] = {"redBoxes", "greenBoxes", "blueBoxes"};

// The rig with these boxes and any extra scene objects (a JSON list's items).
std::string boxLevel(const std::vector<Box>& boxes, const std::string& extras = "") {
    std::string overrides;
    for (int g = 0; g < 3; ++g) {
        std::string kids;
        for (const Box& b : boxes) {
            if (b.group != g) continue;
            if (!kids.empty()) kids += ",";
            kids += R"({"template": ")" + std::string(kUnits[g]) + R"(", "position": [)" + std::to_string(b.x) + "," +
                    std::to_string(b.y) + "," + std::to_string(b.z) + "]}";
        }
        if (kids.empty()) continue;
        if (!overrides.empty()) overrides += ",";
        overrides += R"({"path": "allBoxes/#)" + std::to_string(g) + R"(", "children": [)" + kids + "]}";
    }
    return R"({"objects": [{"template": "standard_level", "overrides": [)" + overrides + "]}" +
           (extras.empty() ? "" : "," + extras) + "]}";
}

// Far rows out of the straight stream's way, so the level outlasts a test.
std::vector<Box> farRows() {
    std::vector<Box> out;
    for (int i = 0; i < 5; ++i) {
        out.push_back({0, 6 + i * 1.1f, 0.5f, -26});
        out.push_back({1, -10 + i * 1.1f, 0.5f, -26});
        out.push_back({2, -14 + i * 1.1f, 0.5f, -30});
    }
    return out;
}

// A stack of all three colours where the unaimed stream comes down.
std::vector<Box> stackInTheStream() { return {{0, 0, 0.5f, -9}, {1, 0, 1.502f, -9}, {2, 0, 2.504f, -9}}; }

size_t standing(Harness& h, int group) { return h.engine().findAllWithTag(kTags[group]).size(); }

// Steps until the launcher has thrown the one-colour ball, for at most `frames`; none if it never does.
SpecialBallDestructAllBoxesWithTag* stepUntilThrown(Harness& h, int frames) {
    for (int i = 0; i < frames; ++i) {
        h.step();
        if (GameObject* o = h.engine().find(SpecialBallDestructAllBoxesWithTag::kButtonCloneName))
            return o->getComponent<SpecialBallDestructAllBoxesWithTag>();
    }
    return nullptr;
}

PoolSpecialBalls& specialPool() { return *PoolSpecialBalls::GetPoolSpecialBalls.get(); }
poolBalls& ordinaryPool() { return *poolBalls::GetPoolBalls.get(); }
bool firingOn(Harness& h) { return h.obj("StandardLevel/UpdateControlHolder").child(0)->activeSelf(); }

// Fast fire running, the stream's button takes no press; once it has ended
// the stream replaces the ordinary balls until its own timer reads 0.
TEST(SpecialBalls, TheStreamWaitsForFastFireToEndAndFiresEveryHalfSecondUntilTheTimerReadsZero) {
    Harness h(gameAssets());
    std::vector<Box> boxes = farRows();
    h.loadString(boxLevel(boxes), "1");
    h.stepSeconds(2.0);
    h.tap(bonusPath("ButtonFrequencyBalls"));
    h.step(5);
    ASSERT_FLOAT_EQ(poolBalls::BallsFrequency, 0.05f);
    h.tap(bonusPath("ButtonDestructAllBoxes"));
    EXPECT_EQ(h.prefs().getInt("ButtonDestructAllBoxes"), 2);
    EXPECT_FLOAT_EQ(poolBalls::BallsFrequency, 0.05f);
    EXPECT_FALSE(ControlEnableScripts::SpecialBallScriptEnableBool);
    for (int i = 0; i < 2000 && !bonusButton(h, "ButtonDestructAllBoxes").isInteractable(); ++i) h.step();
    ASSERT_EQ(TimerControl::timer, 0);
    EXPECT_FLOAT_EQ(poolBalls::BallsFrequency, 0.21f);
    h.tap(bonusPath("ButtonDestructAllBoxes"));
    EXPECT_EQ(h.prefs().getInt("ButtonDestructAllBoxes"), 1);
    EXPECT_TRUE(ControlEnableScripts::SpecialBallScriptEnableBool);

    std::vector<double> shots;
    int lastIndex = specialPool().SpecialBallcurrentIndex;
    int ordinaryShotsDuringStream = 0;
    int lastOrdinary = ordinaryPool().currentIndex;
    const double start = h.engine().time().realTime;
    while (TimerControl::timer > 0 && h.engine().time().realTime - start < 20) {
        h.step();
        if (specialPool().SpecialBallcurrentIndex != lastIndex) {
            lastIndex = specialPool().SpecialBallcurrentIndex;
            shots.push_back(h.engine().time().time);
        }
        if (!shots.empty() && ordinaryPool().currentIndex != lastOrdinary) ++ordinaryShotsDuringStream;
        lastOrdinary = ordinaryPool().currentIndex;
    }
    ASSERT_EQ(TimerControl::timer, 0);
    // The stream comes on at the switch's next check, within 0.6 s, and runs
    // to the end of the 15 s its press armed.
    ASSERT_GE(shots.size(), 26u);
    EXPECT_LE(shots.front() - start, 0.65);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.5, 0.021) << "shot " << i;
    EXPECT_EQ(ordinaryShotsDuringStream, 0);
    h.step();
    EXPECT_FALSE(specialPool().enabled());
    EXPECT_FALSE(ControlEnableScripts::SpecialBallScriptEnableBool);
    EXPECT_TRUE(ordinaryPool().enabled());
    const size_t streamShots = shots.size();
    const int balls = poolBalls::BallsCount;
    h.stepSeconds(1.0);
    EXPECT_EQ(shots.size(), streamShots);
    EXPECT_LT(poolBalls::BallsCount, balls) << "the ordinary pool fires and counts again";
}

// Special balls destroy boxes of every colour; the last box stops the stream
// as the ordinary pool's win would stop it.
TEST(SpecialBalls, SpecialBallsSmashEveryColourAndTheOrdinaryPoolTakesOverOrTheWinStopsThem) {
    for (const bool withFarRows : {true, false}) {
        SCOPED_TRACE(withFarRows ? "boxes left" : "the stack is all");
        Harness h(gameAssets());
        std::vector<Box> boxes = stackInTheStream();
        if (withFarRows)
            for (const Box& b : farRows()) boxes.push_back(b);
        h.loadString(boxLevel(boxes), "1");
        h.stepSeconds(0.3);
        // Before the first ordinary shot: only special balls reach the stack.
        h.tap(bonusPath("ButtonDestructAllBoxes"));
        const size_t before[3] = {standing(h, 0), standing(h, 1), standing(h, 2)};
        for (int i = 0; i < 1700 && TimerControl::timer > 0 && BoxesCount::_BoxesCount > 0; ++i) h.step();
        for (int g = 0; g < 3; ++g) EXPECT_LT(standing(h, g), before[g]) << kTags[g];
        if (withFarRows) {
            h.stepSeconds(1.0);
            EXPECT_TRUE(ordinaryPool().enabled());
            EXPECT_FALSE(specialPool().enabled());
            EXPECT_TRUE(firingOn(h));
        } else {
            ASSERT_EQ(BoxesCount::_BoxesCount, 0) << "the stream cleared the stack";
            // The last box's fly-in runs at 1/20 speed: the next due shot is 10 s away.
            h.stepSeconds(11.0);
            EXPECT_FALSE(firingOn(h));
            const int index = specialPool().SpecialBallcurrentIndex;
            h.stepSeconds(11.0);
            EXPECT_EQ(specialPool().SpecialBallcurrentIndex, index) << "no special ball after the win";
        }
    }
}

// The one-colour ball from the button: thrown after the launcher's hold, it
// clears exactly the colour it meets first, or misses on the floor.
TEST(SpecialBalls, TheOneColourBallClearsItsFirstColourOnlyOrMissesOnTheFloor) {
    struct Case {
        const char* name;
        std::vector<Box> inTheWay;
        const char* line;  // the announcement seen
        double heldAtLeast, resumedWithin;  // seconds after the ball lands
    };
    // A green box with a red one on top in the flight's way: the ball meets
    // the green first, and the red comes down onto it when the green goes.
    const Case cases[] = {
        {"green first", {{1, 0, 0.5f, -10}, {0, 0, 1.502f, -10}}, nullptr, 1.5, 8.0},
        {"floor", {}, "Missed!", 0.8, 1.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(gameAssets());
        std::vector<Box> boxes = farRows();
        for (const Box& b : c.inTheWay) boxes.push_back(b);
        h.loadString(boxLevel(boxes), "1");
        // Before the first ordinary shot, which could knock the stack about.
        h.stepSeconds(0.3);
        const size_t before[3] = {standing(h, 0), standing(h, 1), standing(h, 2)};
        h.tap(bonusPath("DestructOneColor"));
        EXPECT_EQ(h.prefs().getInt("DestructOneColor"), 1);
        EXPECT_TRUE(ShotBonus::level()->countingDown(ShotBonus::kOneColourBall));
        EXPECT_FALSE(firingOn(h));
        SpecialBallDestructAllBoxesWithTag* ball = stepUntilThrown(h, 400);
        ASSERT_NE(ball, nullptr) << "no ball thrown";
        for (int i = 0; i < 800 && ball->oneTouch; ++i) h.step();
        ASSERT_FALSE(ball->oneTouch) << "the ball met nothing";
        const double landed = h.engine().time().realTime;
        h.stepSeconds(c.heldAtLeast);
        EXPECT_FALSE(firingOn(h));
        while (!firingOn(h) && h.engine().time().realTime - landed < c.resumedWithin) h.step();
        EXPECT_TRUE(firingOn(h));
        EXPECT_TRUE(SetactiveUpdateControl::UpdateEnableBool);
        if (c.line) {
            EXPECT_EQ(TextUIcontrol::ChildInt, 0) << "firing resumed is announced after the miss";
            EXPECT_EQ(standing(h, 0), before[0]);
            EXPECT_EQ(standing(h, 1), before[1]);
        } else {
            EXPECT_EQ(standing(h, 1), 0u) << "every green box, the far ones too";
            EXPECT_EQ(standing(h, 0), before[0]) << "the red box it touched afterwards stays";
            EXPECT_EQ(standing(h, 2), before[2]);
        }
        h.stepSeconds(5.5);
        EXPECT_EQ(h.engine().find(SpecialBallDestructAllBoxesWithTag::kButtonCloneName), nullptr)
            << "the thrown ball goes 5 s after it is done";
    }
}

// The one-colour ball goes through the bomb's launcher: its 3 s hold shows
// the bomb bonus line and the marker and raises StartBonusShot (which keeps
// the walking cannon's wheels usable), and the ball leaves from the firing
// point, along it, as the stream's balls do.
TEST(SpecialBalls, TheOneColourBallIsThrownByTheBombsLauncherFromTheFiringPoint) {
    Harness h(gameAssets());
    h.loadString(boxLevel(farRows()), "1");
    h.stepSeconds(0.3);
    h.tap(bonusPath("DestructOneColor"));
    ShotBonus& launcher = *ShotBonus::level();
    EXPECT_TRUE(ShotBonus::StartBonusShot);
    EXPECT_TRUE(launcher.countingDown(ShotBonus::kOneColourBall));
    EXPECT_TRUE(launcher.marker()->activeSelf());
    EXPECT_EQ(TextUIcontrol::ChildInt, ShotBonus::kBombBonusLine);
    EXPECT_TRUE(TextUIcontrol::tr->child(ShotBonus::kBombBonusLine)->activeSelf());
    EXPECT_FALSE(firingOn(h));
    h.stepSeconds(2.8);
    EXPECT_TRUE(ShotBonus::StartBonusShot);
    EXPECT_EQ(h.engine().find(SpecialBallDestructAllBoxesWithTag::kButtonCloneName), nullptr);
    SpecialBallDestructAllBoxesWithTag* thrown = stepUntilThrown(h, 40);
    ASSERT_NE(thrown, nullptr) << "no ball thrown";
    GameObject* ball = &thrown->gameObject();
    EXPECT_FALSE(ShotBonus::StartBonusShot);
    const GameObject& point = *CannonBallControl::PointPoolSpheres.get();
    EXPECT_LT(glm::length(ball->transform().position() - point.transform().position()), 0.01f);
    h.step(3);
    EXPECT_FALSE(launcher.marker()->activeSelf());
    EXPECT_EQ(ball->parent(), nullptr);
    const glm::vec3 v = ball->getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(glm::dot(v, point.transform().forward()), 20.0f, 0.5f);
    EXPECT_FALSE(firingOn(h)) << "firing waits for the ball";
}

// Where the stream lands the one-colour ball lands: at the rest aim of levels
// 3 and 5 the stream comes down short of the pile and rolls into it, and so
// does the ball, which then clears the colour it meets instead of missing.
TEST(SpecialBalls, AtTheRestAimTheOneColourBallReachesThePileTheStreamReaches) {
    for (const char* level : {"3", "5"}) {
        SCOPED_TRACE(level);
        Harness h(gameAssets());
        h.load(level);
        h.stepSeconds(0.3);
        const size_t before[3] = {standing(h, 0), standing(h, 1), standing(h, 2)};
        h.tap(bonusPath("DestructOneColor"));
        SpecialBallDestructAllBoxesWithTag* ball = stepUntilThrown(h, 400);
        ASSERT_NE(ball, nullptr);
        bool missed = false;
        for (int i = 0; i < 800 && ball->oneTouch; ++i) {
            h.step();
            missed = missed || TextUIcontrol::tr->child(SpecialBallDestructAllBoxesWithTag::kMissedLine)->activeSelf();
        }
        h.step(3);
        missed = missed || TextUIcontrol::tr->child(SpecialBallDestructAllBoxesWithTag::kMissedLine)->activeSelf();
        EXPECT_FALSE(missed) << "\"Missed!\" where the stream hits the pile";
        // The colour goes during the camera show, which ends with firing again.
        for (int i = 0; i < 1500 && !firingOn(h); ++i) h.step();
        int cleared = 0;
        for (int g = 0; g < 3; ++g)
            if (before[g] > 0 && standing(h, g) == 0) ++cleared;
        EXPECT_EQ(cleared, 1);
    }
}

// With no more balls left than the stream has in the air, the level is over
// as soon as firing resumes after the one-colour ball: its press is refused
// and nothing spent, unless the ball finishes the level.
TEST(SpecialBalls, WithTheStreamAboutToRunDryTheOneColourBallIsTakenOnlyWhereItFinishesTheLevel) {
    struct Case {
        const char* name;
        int ballsLeft;
        bool oneColourLeft;
        bool taken;
    };
    const Case cases[] = {{"12 balls", 12, false, true},
                          {"4 balls", 4, false, false},
                          {"1 ball", 1, false, false},
                          {"3 balls, one colour left", 3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(gameAssets());
        std::vector<Box> boxes = {{1, 0, 0.5f, -10}};
        for (int i = 0; i < 5; ++i) boxes.push_back({c.oneColourLeft ? 1 : 0, 6 + i * 1.1f, 0.5f, -26});
        h.loadString(boxLevel(boxes), "1");
        // The budget is set: the press comes before the first shot can touch the box in the way.
        for (int i = 0; i < 300 && !poolBalls::StartBalls; ++i) h.step();
        poolBalls::BallsCount = c.ballsLeft;
        h.tap(bonusPath("DestructOneColor"));
        EXPECT_EQ(h.prefs().getInt("DestructOneColor"), c.taken ? 1 : 2);
        EXPECT_EQ(ShotBonus::StartBonusShot.get(), c.taken);
        EXPECT_EQ(firingOn(h), !c.taken);
        if (!c.oneColourLeft) continue;
        for (int i = 0; i < 1500 && BoxesCount::_BoxesCount > 0; ++i) h.step();
        EXPECT_EQ(BoxesCount::_BoxesCount, 0);
        EXPECT_TRUE(ButtonsControl::WinButtons->activeInHierarchy());
    }
}

TEST(SpecialBalls, TheMissShowsItsLineAndTheBallLosesItsLook) {
    Harness h(gameAssets());
    h.loadString(boxLevel(farRows()), "1");
    h.stepSeconds(2.0);
    h.tap(bonusPath("DestructOneColor"));
    h.stepSeconds(3.1);
    GameObject* ball = h.engine().find(SpecialBallDestructAllBoxesWithTag::kButtonCloneName);
    ASSERT_NE(ball, nullptr);
    auto* b = ball->getComponent<SpecialBallDestructAllBoxesWithTag>();
    for (int i = 0; i < 800 && b->oneTouch; ++i) h.step();
    h.step();
    EXPECT_EQ(TextUIcontrol::ChildInt, SpecialBallDestructAllBoxesWithTag::kMissedLine);
    EXPECT_TRUE(h.obj("StandardLevel/Canvas/Announcements").child(1)->activeSelf());
    EXPECT_EQ(ball->childCount(), 0u);
    EXPECT_EQ(ball->getComponent<Collider>(), nullptr);
}

// A ball that settles where there is neither a box nor the floor would hold
// the cannon for good; after a while it counts as a miss.
TEST(SpecialBalls, AOneColourBallRestingOnALedgeCountsAsAMissAndFiringReturns) {
    Harness h(gameAssets());
    const std::string ledge = R"({"name": "Ledge", "position": [0, 2.5, -8], "scale": [4, 1, 4],
                                   "components": [{"type": "BoxCollider"}]})";
    h.loadString(boxLevel(farRows(), ledge), "1");
    h.step();
    GameObject* ball = h.engine().instantiate("one_colour_ball", glm::vec3(0, 3.4f, -8), glm::quat(1, 0, 0, 0));
    ASSERT_NE(ball, nullptr);
    auto* b = ball->getComponent<SpecialBallDestructAllBoxesWithTag>();
    h.stepSeconds(b->MissAfterSeconds - 0.2);
    EXPECT_TRUE(b->oneTouch);
    EXPECT_FALSE(firingOn(h));
    h.stepSeconds(0.3);
    EXPECT_FALSE(b->oneTouch);
    EXPECT_EQ(TextUIcontrol::ChildInt, SpecialBallDestructAllBoxesWithTag::kMissedLine);
    h.stepSeconds(1.05);
    EXPECT_TRUE(firingOn(h));
    EXPECT_TRUE(SetactiveUpdateControl::UpdateEnableBool);
}

// The photo levels' draw has a single pickup, its own child 0, on a draw of 3.
TEST(SpecialBalls, ThePhotoDrawShowsItsOwnChildOnce) {
    Harness h(gameAssets(), 5);
    h.loadString(R"({"objects": [{"name": "Draw", "components": [{"type": "ControlBonusBallsStartPhotoLevel"}],
                                  "children": [{"name": "Pickup", "active": false}]}]})");
    GameObject& pickup = *h.engine().find("Draw")->child(0);
    auto* draw = h.engine().find("Draw")->getComponent<ControlBonusBallsStartPhotoLevel>();
    for (int i = 0; i < 20000 && !pickup.activeSelf(); ++i) h.step();
    ASSERT_TRUE(pickup.activeSelf());
    EXPECT_EQ(draw->RandomEnableStartBall, 3);
    h.stepSeconds(30.0);
    EXPECT_EQ(draw->RandomEnableStartBall, 3) << "the drawing ended";
}

// Three pickups high out of reach: the draw shows one, which goes 10 s later
// unhit, and no other follows.
TEST(SpecialBalls, TheDrawShowsAtMostOnePickupWhichGoesAfterTenSecondsUnhit) {
    const std::string pickups = R"(
        {"template": "pickup_one_colour", "name": "OneColour", "position": [-4, 14, -10], "active": false},
        {"template": "pickup_all_boxes", "name": "AllBoxes", "position": [4, 14, -10], "active": false},
        {"name": "FastFire", "position": [0, 14, -10], "active": false,
         "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "StartSpecialBallFrequency"}],
         "children": [{"name": "Glow"}, {"name": "Burst", "active": false}]},
        {"name": "Draw", "components": [{"type": "ControlBonusBallsStart",
            "SpecialBallDestructAllBoxesWithColor": {"ref": "/OneColour"},
            "SpecialBallDestructAllBoxes": {"ref": "/AllBoxes"},
            "StartSpecialBallFrequency": {"ref": "/FastFire"}}]})";
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Harness h(gameAssets(), seed);
        h.loadString(boxLevel(farRows(), pickups), "1");
        std::vector<GameObject*> kinds = {h.engine().find("OneColour"), h.engine().find("AllBoxes"),
                                          h.engine().find("FastFire")};
        for (auto& r : h.engine().roots())
            if (r->name() == "OneColour" || r->name() == "AllBoxes" || r->name() == "FastFire") kinds.push_back(r.get());
        kinds.erase(std::remove(kinds.begin(), kinds.end(), nullptr), kinds.end());
        std::sort(kinds.begin(), kinds.end());
        kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
        ASSERT_EQ(kinds.size(), 3u);
        std::set<GameObject*> ever;
        GameObject* shown = nullptr;
        double shownAt = 0, goneAt = 0;
        for (int i = 0; i < 6000; ++i) {
            h.step();
            int active = 0;
            for (GameObject* k : kinds) {
                if (!k->activeSelf()) continue;
                ++active;
                ever.insert(k);
                if (!shown) {
                    shown = k;
                    shownAt = h.engine().time().time;
                }
            }
            ASSERT_LE(active, 1);
            // The fast-fire pickup stays, dimmed, with its collider off.
            const bool gone = shown && (!shown->activeSelf() || !shown->getComponent<Collider>()->enabled());
            if (gone && goneAt == 0) goneAt = h.engine().time().time;
        }
        ASSERT_NE(shown, nullptr) << "no pickup in a minute";
        EXPECT_EQ(ever.size(), 1u);
        EXPECT_NEAR(goneAt - shownAt, 10.0, 0.03) << shown->name();
        auto* draw = h.engine().find("Draw")->getComponent<ControlBonusBallsStart>();
        EXPECT_TRUE(draw->RandomEnableStartBall == 3 || draw->RandomEnableStartBall == 5 ||
                    draw->RandomEnableStartBall == 8);
    }
}

// Pickups in the stream's way: the all-boxes one starts the stream with its
// own group, the one-colour one throws the ball; each reacts to one ball.
TEST(SpecialBalls, APickupHitReactsToTheFirstBallOnly) {
    struct Case {
        const char* templ;
        bool stream;
    };
    for (const Case& c : {Case{"pickup_all_boxes", true}, Case{"pickup_one_colour", false}}) {
        SCOPED_TRACE(c.templ);
        Harness h(gameAssets());
        TimerControl::timer = 0;
        const std::string pickup = R"({"template": ")" + std::string(c.templ) +
                                   R"(", "name": "Pickup", "position": [0, 2.0, -6], "scale": [3, 3, 3]})";
        h.loadString(boxLevel(farRows(), pickup), "1");
        GameObject* o = h.engine().find("Pickup");
        auto* p = o->getComponent<ActivateBonusBalls>();
        for (int i = 0; i < 500 && p->OneShot; ++i) h.step();
        ASSERT_FALSE(p->OneShot) << "no ball reached the pickup";
        EXPECT_TRUE(o->child(1)->activeSelf());
        EXPECT_EQ(ControlEnableScripts::SpecialBallScriptEnableBool.get(), c.stream);
        EXPECT_EQ(TimerControl::timer, c.stream ? 15 : 0);
        if (c.stream) {
            EXPECT_EQ(PoolSpecialBalls::SpecialBallArrayColors, 1);
        }
        EXPECT_EQ(ShotBonus::level()->countingDown(ShotBonus::kOneColourBall), !c.stream);
        h.stepSeconds(1.05);
        EXPECT_FALSE(o->activeSelf());
    }
}

// Counts the balls that touch its object.
class BallHits : public Behaviour {
public:
    int hits = 0;
    void onContact(const Contact& contact) override {
        if (contact.object && contact.object->compareTag("ball")) ++hits;
    }
};

// The balls right behind the first one still reach the pickup in the second
// before it goes; they throw nothing more.
TEST(SpecialBalls, AOneColourPickupHitByTheStreamThrowsOneBall) {
    Harness h(gameAssets());
    const std::string pickup =
        R"({"template": "pickup_one_colour", "name": "Pickup", "position": [0, 2.0, -6], "scale": [3, 3, 3]})";
    h.loadString(boxLevel(farRows(), pickup), "1");
    GameObject* o = h.engine().find("Pickup");
    auto* p = o->getComponent<ActivateBonusBalls>();
    BallHits& counter = o->addComponent<BallHits>();
    for (int i = 0; i < 500 && p->OneShot; ++i) h.step();
    ASSERT_FALSE(p->OneShot) << "no ball reached the pickup";
    // Firing holds at once: one more ball drops on it from above.
    GameObject& ball = h.engine().createObject("Dropped");
    ball.setTag("ball");
    ball.transform().setPosition(o->transform().position() + glm::vec3(0, 3, 0));
    ball.transform().setLocalScale(glm::vec3(0.5f));
    ball.addComponent<SphereCollider>();
    ball.addComponent<RigidBody>();
    h.stepSeconds(0.9);
    ASSERT_GE(counter.hits, 2) << "only one ball reached the pickup";
    // Past the 3 s hold of every throw those hits could have started.
    h.stepSeconds(3.0);
    EXPECT_EQ(h.engine().liveBehavioursOf<SpecialBallDestructAllBoxesWithTag>().size(), 1u);
}

}  // namespace
}  // namespace cc::test
