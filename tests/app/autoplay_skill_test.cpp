// The human-like autoplayer: a reaction before each new aim, a finger's
// drag speed, a hand that lands a little off and corrects after misses, and
// targets only from what the camera shows; and on the command line, a skill
// that plays its own game, the same again from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_skill.h"
#include "shooting/moved_cannon.h"
#include "support/game_binary.h"
#include "support/harness.h"

namespace cc::test {
namespace {

constexpr double kFrame = 0.01;

// Stand-ins for what is aimed at: only their addresses count.
const int kBox = 0, kOtherBox = 0;

// The hand's aim at `target` (the first box unless said), at a count of balls and progress.
std::optional<AimAngles> aimAt(HumanHand& hand, const AimAngles& want, double now, int fired = 0, int progress = 0,
                               const void* target = &kBox) {
    return hand.aimFor(want, target, now, fired, progress);
}

TEST(HumanHand, TakesAMomentBeforeEachNewAimAndFollowsAMovingTargetWithout) {
    HumanHand hand(7);
    const AimAngles want{30.0f, -10.0f};
    const double reacted = HumanHand::kReactionSeconds * 1.41;
    EXPECT_FALSE(aimAt(hand, want, 0.0));
    // Quicker than the quickest reaction: still nothing.
    EXPECT_FALSE(aimAt(hand, want, HumanHand::kReactionSeconds * 0.69));
    const auto first = aimAt(hand, want, reacted);
    ASSERT_TRUE(first);
    // The same target moving on, degree by degree: followed at once, the hand as it was.
    for (int step = 1; step <= 20; ++step) {
        const AimAngles moved{30.0f + step, -10.0f};
        const auto followed = aimAt(hand, moved, 1.0 + step * 0.01);
        ASSERT_TRUE(followed) << step;
        EXPECT_NEAR(followed->turn - moved.turn, first->turn - want.turn, 1e-4f);
    }
    // The same target on the other arc is a new aim: a pause.
    EXPECT_FALSE(aimAt(hand, {50.0f, -45.0f}, 2.0));
    EXPECT_TRUE(aimAt(hand, {50.0f, -45.0f}, 2.0 + reacted));
    // Another target, even right beside it, is a new aim too.
    EXPECT_FALSE(aimAt(hand, {50.0f, -45.0f}, 3.0, 0, 0, &kOtherBox));
    EXPECT_TRUE(aimAt(hand, {50.0f, -45.0f}, 3.0 + reacted, 0, 0, &kOtherBox));
}

TEST(HumanHand, LandsAFewDegreesOffAroundTheAimNeverWildly) {
    HumanHand hand(11);
    double now = 0.0, sumTurn = 0.0;
    float widest = 0.0f;
    int off = 0;
    const int aims = 400;
    for (int i = 0; i < aims; ++i) {
        const AimAngles want{i % 2 ? 40.0f : -40.0f, -12.0f};
        const void* target = i % 2 ? &kBox : &kOtherBox;
        ASSERT_FALSE(aimAt(hand, want, now, 0, 0, target));
        now += 1.0;
        const auto got = aimAt(hand, want, now, 0, 0, target);
        ASSERT_TRUE(got);
        const float turnOff = got->turn - want.turn, tiltOff = got->tilt - want.tilt;
        EXPECT_LE(std::fabs(turnOff), 2.0f * HumanHand::kTurnNoiseDegrees + 1e-4f);
        EXPECT_LE(std::fabs(tiltOff), 2.0f * HumanHand::kTiltNoiseDegrees + 1e-4f);
        widest = std::max(widest, std::fabs(turnOff));
        if (std::fabs(turnOff) > 0.25f) ++off;
        sumTurn += turnOff;
    }
    // Most aims miss the exact angle by more than the cannon's own tolerance, some by a degree or more.
    EXPECT_GT(off, aims / 2);
    EXPECT_GT(widest, HumanHand::kTurnNoiseDegrees);
    // Around the aim, not to one side of it.
    EXPECT_NEAR(sumTurn / aims, 0.0, 0.3);
}

TEST(HumanHand, AimsAgainAfterBallsGoByWithNothingGainedAndNotWhileTheyPay) {
    struct Case {
        const char* what;
        int progressAfter;  // the level's progress count when the balls have gone
        bool aimsAgain;
    };
    for (const Case& c : {Case{"nothing gained", 0, true}, Case{"a box went", 1, false}}) {
        SCOPED_TRACE(c.what);
        HumanHand hand(3);
        const AimAngles want{10.0f, -8.0f};
        aimAt(hand, want, 0.0);
        const auto before = aimAt(hand, want, 1.0, 0, 0);
        ASSERT_TRUE(before);
        const auto after = aimAt(hand, want, 2.0, HumanHand::kBallsBeforeCorrecting, c.progressAfter);
        EXPECT_EQ(!after, c.aimsAgain);  // aiming again begins with a pause
        if (!c.aimsAgain) {
            EXPECT_FLOAT_EQ(after->turn, before->turn);
        }
        if (c.aimsAgain) {
            const auto corrected = aimAt(hand, want, 3.0, HumanHand::kBallsBeforeCorrecting, 0);
            ASSERT_TRUE(corrected);
            EXPECT_NE(corrected->turn, before->turn);
        }
    }
}

// A camera at the origin looking down -z, a wall to the left in front of it,
// and boxes: one behind the wall, one in the open, one behind the camera and
// one far off to the side.
constexpr const char* kSightScene = R"({"objects": [
  {"name": "Eye", "tag": "MainCamera", "position": [0, 1, 0], "components": [{"type": "Camera"}]},
  {"name": "Wall", "position": [-2, 1, -5], "scale": [3, 3, 0.3], "components": [{"type": "BoxCollider"}]},
  {"name": "Hidden", "position": [-2, 1, -10], "components": [{"type": "BoxCollider"}]},
  {"name": "Open", "position": [2, 1, -10], "components": [{"type": "BoxCollider"}]},
  {"name": "Behind", "position": [0, 1, 6], "components": [{"type": "BoxCollider"}]},
  {"name": "Aside", "position": [40, 1, -10], "components": [{"type": "BoxCollider"}]}
]})";

std::vector<std::string> namesSeen(Harness& h, const std::vector<std::string>& names, bool remember = true) {
    std::vector<Candidate> candidates;
    for (const std::string& n : names) candidates.emplace_back(&h.obj(n));
    keepSeenFromCamera(h.engine(), candidates, nullptr, remember);
    std::vector<std::string> seen;
    for (const Candidate& c : candidates) seen.push_back(c.object->name());
    return seen;
}

TEST(HumanSight, KeepsOnlyWhatTheCameraShowsAndRemembersBoxesWhenItShowsNone) {
    Harness h(gameAssets());
    h.loadString(kSightScene, "Sight");
    h.step();
    EXPECT_EQ(namesSeen(h, {"Hidden", "Open", "Behind", "Aside"}), std::vector<std::string>{"Open"});
    // No box in sight: the player goes by what the opening view showed; a pickup out of sight is forgotten.
    EXPECT_EQ(namesSeen(h, {"Hidden", "Behind"}), (std::vector<std::string>{"Hidden", "Behind"}));
    EXPECT_TRUE(namesSeen(h, {"Hidden", "Behind"}, false).empty());
}

// The standard rig with a red, a green and a blue box well to the cannon's side.
std::string sideBoxes() {
    std::string level = R"({"objects": [{"template": "standard_level", "overrides": [)";
    const char* kinds[] = {"box_red", "box_green", "box_blue"};
    for (int i = 0; i < 3; ++i)
        level += std::string(i ? "," : "") + R"({"path": "allBoxes/#)" + std::to_string(i) +
                 R"(", "children": [{"template": ")" + kinds[i] + R"(", "position": [)" + std::to_string(-4 + i * 1.2) +
                 ", 0.5, -9]}]}";
    return level + "]}]}";
}

struct Turning {
    double firstTurnAt = -1.0;  // seconds after the first shot was due
    float fastestStep = 0.0f;   // degrees of turn between two frames
};

Turning watchTurning(AutoplaySkill skill) {
    Harness h(gameAssets());
    h.loadString(sideBoxes(), "Side");
    Autoplayer player(h.engine(), false, PlayerSkill{skill, 5});
    Turning t;
    std::optional<float> last;
    for (int frame = 0; frame < 400 && !player.levelEnd(); ++frame) {
        player.beforeFrame();
        h.step();
        const MovedCannon* cannon = nullptr;
        for (auto& r : h.engine().roots())
            if ((cannon = r->getComponentInChildren<MovedCannon>())) break;
        if (!cannon) continue;
        const float turn = cannon->YRotation;
        if (last && std::fabs(turn - *last) > 1e-3f) {
            if (t.firstTurnAt < 0) t.firstTurnAt = frame * kFrame;
            t.fastestStep = std::max(t.fastestStep, std::fabs(turn - *last));
        }
        last = turn;
    }
    return t;
}

TEST(HumanAutoplay, StartsTurningAReactionLaterAndTurnsAtAFingersPace) {
    const Turning perfect = watchTurning(AutoplaySkill::Perfect);
    const Turning human = watchTurning(AutoplaySkill::Human);
    ASSERT_GE(perfect.firstTurnAt, 0.0);
    ASSERT_GE(human.firstTurnAt, 0.0);
    EXPECT_GE(human.firstTurnAt, perfect.firstTurnAt + HumanHand::kReactionSeconds * 0.7 - kFrame);
    EXPECT_GT(perfect.fastestStep, 0.0f);
    // The same drag gives the same turn per pixel: the finger's pace is the hand's share of the perfect one.
    const float share = HumanHand::dragPixels(96.0f, static_cast<float>(kFrame)) / 24.0f;
    EXPECT_LE(human.fastestStep, perfect.fastestStep * share * 1.05f);
}

TEST(HumanAutoplay, TheCommandLineSkillPlaysItsOwnGameTheSameFromTheSameSeed) {
    auto play = [](const std::string& skill) {
        const auto data = freshFolder("skill-" + skill);
        GameRun run = runGameBinary("--headless --scene 5 --autoplay --skill " + skill + " --seed 2 --data-dir " +
                                    data.string());
        std::filesystem::remove_all(data);
        return run;
    };
    const GameRun human = play("human"), again = play("human"), perfect = play("perfect");
    for (const GameRun* r : {&human, &again, &perfect}) {
        ASSERT_EQ(r->code, 0);
        ASSERT_EQ(r->lines.size(), 1u);
        EXPECT_EQ(r->lines[0]["result"], "won");
    }
    EXPECT_EQ(human.lines[0], again.lines[0]);
    EXPECT_NE(human.lines[0]["level_seconds"], perfect.lines[0]["level_seconds"]);
    const GameRun perfectDefault = [] {
        const auto data = freshFolder("skill-default");
        GameRun run = runGameBinary("--headless --scene 5 --autoplay --seed 2 --data-dir " + data.string());
        std::filesystem::remove_all(data);
        return run;
    }();
    ASSERT_EQ(perfectDefault.lines.size(), 1u);
    EXPECT_EQ(perfectDefault.lines[0], perfect.lines[0]);
    // Only the two skills, and only for autoplay.
    EXPECT_EQ(runGameBinary("--headless --scene 5 --autoplay --skill expert --frames 1").code, 2);
    EXPECT_NE(runGameBinary("--headless --scene 5 --skill human --frames 1").code, 0);
}

// The garage level is played with the walking cannon; its barrel is aimed by the same hand.
TEST(HumanAutoplay, AimsTheWalkingCannonWithTheSameHand) {
    std::map<std::string, nlohmann::json> ends;
    for (const std::string skill : {"perfect", "human"}) {
        const auto data = freshFolder("walk-" + skill);
        const GameRun run = runGameBinary("--headless --scene 39 --autoplay --skill " + skill +
                                          " --seed 1 --data-dir " + data.string());
        std::filesystem::remove_all(data);
        ASSERT_EQ(run.lines.size(), 1u);
        ends[skill] = run.lines[0];
        EXPECT_EQ(run.lines[0]["result"], "won");
        EXPECT_EQ(run.lines[0]["cannon"], "walking");
    }
    // Reacting, dragging slower and landing off, it takes longer and spends more balls.
    EXPECT_GT(ends["human"]["level_seconds"].get<double>(), ends["perfect"]["level_seconds"].get<double>());
    EXPECT_GT(ends["human"]["shots"].get<int>(), ends["perfect"]["shots"].get<int>());
}

}  // namespace
}  // namespace cc::test
