// The walking autoplayer finds its way into a pen whatever side it opens on
// (three walls and a roof around the boxes, the fourth side open), and round a
// wall that its barrel reaches into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "app/autoplay.h"
#include "app/autoplay_skill.h"
#include "app/autoplay_walking.h"
#include "features/walking_cannon_spawn.h"
#include "shooting/pool_balls.h"
#include "support/harness.h"

namespace cc::test {
namespace {

std::string wall(const std::string& name, float x, float y, float z, float sx, float sy, float sz) {
    char text[400];
    std::snprintf(text, sizeof text,
                  R"({"name": "%s", "position": [%g, %g, %g], "scale": [%g, %g, %g], "components": [)"
                  R"({"type": "MeshRenderer", "mesh": "cube", "material": "Ledge"}, {"type": "BoxCollider"}]})",
                  name.c_str(), x, y, z, sx, sy, sz);
    return text;
}

const int kSeconds = 180;

// The standard level with two red, two green and two blue boxes in rows at x -1.2, 0 and 1.2,
// a metre before and behind `cz`, and the objects `more` (each led by a comma).
std::string sixBoxesAnd(float cz, const std::string& more) {
    std::string overrides;
    const char* kinds[] = {"box_red", "box_green", "box_blue"};
    for (int i = 0; i < 3; ++i) {
        std::string units;
        for (const float dz : {-1.0f, 1.0f})
            units += std::string(units.empty() ? "" : ",") + R"({"template": ")" + kinds[i] + R"(", "position": [)" +
                     std::to_string(-1.2f + 1.2f * i) + ", 0.5, " + std::to_string(cz + dz) + "]}";
        overrides += std::string(i ? "," : "") + R"({"path": "allBoxes/#)" + std::to_string(i) + R"(", "children": [)" +
                     units + "]}";
    }
    return R"({"objects": [{"template": "standard_level", "overrides": [)" + overrides + "]}" + more + "]}";
}

// A pen centred on (0, -19.5), 9 m wide and 12 m deep, low and roofed, with
// its open side `open` ("back": away from the cannon, "left", "right" or
// "front": towards it), and two red, two green and two blue boxes inside.
std::string penLevel(const std::string& open) {
    // Walls a metre thick: a ball crosses 0.4 m in one physics step.
    const float cz = -19.5f, halfW = 4.5f, halfD = 6.0f, h = 2.1f, t = 1.0f;
    std::string walls;
    auto add = [&](const std::string& w) { walls += "," + w; };
    if (open != "front") add(wall("PenFront", 0, h / 2, cz + halfD, 2 * halfW + t, h, t));
    if (open != "back") add(wall("PenBack", 0, h / 2, cz - halfD, 2 * halfW + t, h, t));
    if (open != "left") add(wall("PenLeft", -halfW, h / 2, cz, t, h, 2 * halfD + t));
    if (open != "right") add(wall("PenRight", halfW, h / 2, cz, t, h, 2 * halfD + t));
    add(wall("PenRoof", 0, h + t / 2, cz, 2 * halfW + t, t, 2 * halfD + t));
    return sixBoxesAnd(cz, walls);
}

// Six boxes behind a wall so near the cannon's start that its barrel reaches into it.
std::string wallAtTheNoseLevel() { return sixBoxesAnd(-10.5f, "," + wall("NoseWall", 0, 1.5f, -6.8f, 8, 3, 1)); }

struct Outcome {
    std::string result;
    int frame = 0;
    int ballsLeft = 0;
};

// The level played by the autoplayer with the walking cannon at `fps` frames a second, to its end
// or for three minutes of the game; `watch` sees the engine after every frame.
Outcome playWithTheWalkingCannon(const std::string& level, bool human, int fps,
                                 const std::function<void(Engine&)>& watch = {}) {
    Harness h(gameAssets());
    h.frameSeconds = 1.0 / fps;
    // The level starts with the walking cannon, as after it was chosen.
    ChooseCannonWalking::CannonWallkingChooseBool = true;
    h.loadString(level, "Walled");
    Autoplayer player(h.engine(), false, PlayerSkill{human ? AutoplaySkill::Human : AutoplaySkill::Perfect, 1});
    Outcome o;
    for (const int frames = kSeconds * fps; o.frame < frames && !player.levelEnd(); ++o.frame) {
        player.beforeFrame();
        h.step();
        if (watch) watch(h.engine());
    }
    if (player.levelEnd()) o.result = player.levelEnd()->result;
    o.ballsLeft = poolBalls::BallsCount.get();
    return o;
}

// Won, with balls to spare as a player who finds the way has: 15 % of the budget or more.
void expectWonWithBallsToSpare(const Outcome& o, const std::string& what) {
    ASSERT_FALSE(o.result.empty()) << what << " was still not cleared after " << kSeconds << " s";
    EXPECT_EQ(o.result, "won") << what;
    EXPECT_GE(o.ballsLeft, 6 * poolBalls::kBallsPerBox * 15 / 100)
        << what << " ended at frame " << o.frame << " with few balls left";
}

// A slow machine, the usual headless frame and a fast screen: the cannon drives and waits by the game's clock.
const int kFrameRates[] = {8, 100, 240};

// The open side, whether the player is the human-like one, and the frame rate.
class WalkingIntoAPen : public ::testing::TestWithParam<std::tuple<std::string, bool, int>> {};

TEST_P(WalkingIntoAPen, IsWonWithTheWalkingCannon) {
    const auto& [open, human, fps] = GetParam();
    expectWonWithBallsToSpare(playWithTheWalkingCannon(penLevel(open), human, fps),
                              "the pen open at the " + open + " at " + std::to_string(fps) + " fps");
}

// A barrel that reaches into a wall fires its balls into the wall: the cannon drives round instead
// of standing there, however clear the flight beyond the wall would be.
TEST(WalkingCannonPlayer, DrivesRoundAWallItsBarrelReachesInto) {
    for (const int fps : kFrameRates)
        for (const bool human : {false, true})
            expectWonWithBallsToSpare(playWithTheWalkingCannon(wallAtTheNoseLevel(), human, fps),
                                      std::string("the wall at the nose, ") + (human ? "human" : "perfect") + " at " +
                                          std::to_string(fps) + " fps");
}

struct SwipePace {
    float median = 0.0f;   // pixels a second, over the moves inside the swipes
    float fastest = 0.0f;  // pixels a second, of the fastest move
};

// The barrel's finger's pace while the walking cannon plays the pen open at the back: each move
// over the time since the finger's previous move. The median leaves out each swipe's first move
// (from rest) and its last (the short rest of the turn); on a slow machine one frame's move covers
// most turns, and the fastest move shows the pace.
SwipePace aimSwipePace(bool human, int fps) {
    std::optional<glm::vec2> last;
    double sinceMove = 0.0;
    std::vector<double> swipe, paces;
    SwipePace pace;
    auto endSwipe = [&] {
        if (swipe.size() > 2) paces.insert(paces.end(), swipe.begin() + 1, swipe.end() - 1);
        swipe.clear();
    };
    playWithTheWalkingCannon(penLevel("back"), human, fps, [&](Engine& e) {
        const Touch* t = e.input().findTouch(WalkingCannonPlayer::kAimFinger);
        sinceMove += 1.0 / fps;
        if (!t || t->phase == TouchPhase::Began) {
            endSwipe();
            last = t ? std::optional<glm::vec2>(t->position) : std::nullopt;
            sinceMove = 0.0;
            return;
        }
        if (last && t->position == *last) {
            if (sinceMove > 0.15) endSwipe();  // the finger rests: that swipe is over
            return;
        }
        if (last) {
            swipe.push_back(glm::distance(t->position, *last) / sinceMove);
            pace.fastest = std::max(pace.fastest, static_cast<float>(swipe.back()));
        }
        last = t->position;
        sinceMove = 0.0;
    });
    endSwipe();
    if (!paces.empty()) {
        std::nth_element(paces.begin(), paces.begin() + paces.size() / 2, paces.end());
        pace.median = static_cast<float>(paces[paces.size() / 2]);
    }
    return pace;
}

// A finger's pace does not hang on how often the screen is drawn: the walking cannon's barrel is
// swiped as fast on a slow machine and on a fast screen as at the usual frame, and the human's at
// a finger's pace, steering the body or aiming.
TEST(WalkingCannonPlayer, SwipesTheBarrelAtOnePaceAtAnyFrameRate) {
    const float finger = HumanHand::dragPixels(96.0f, 1.0f);  // the harness's screen
    const SwipePace usual = aimSwipePace(false, 100), fast = aimSwipePace(false, 144), slow = aimSwipePace(false, 8);
    ASSERT_GT(usual.median, finger);
    EXPECT_NEAR(fast.median, usual.median, usual.median * 0.1f);
    EXPECT_GT(slow.fastest, usual.median * 0.5f);
    EXPECT_LT(slow.fastest, usual.median * 1.1f);
    for (const int fps : {100, 144}) EXPECT_NEAR(aimSwipePace(true, fps).median, finger, finger * 0.1f) << fps << " fps";
    const SwipePace slowHand = aimSwipePace(true, 8);
    EXPECT_GT(slowHand.fastest, finger * 0.5f);
    EXPECT_LT(slowHand.fastest, finger * 1.1f);
}

INSTANTIATE_TEST_SUITE_P(OpenSide, WalkingIntoAPen,
                         ::testing::Combine(::testing::Values("front", "left", "right", "back"), ::testing::Bool(),
                                            ::testing::ValuesIn(kFrameRates)),
                         [](const auto& info) {
                             return std::get<0>(info.param) + (std::get<1>(info.param) ? "Human" : "Perfect") +
                                    std::to_string(std::get<2>(info.param)) + "Fps";
                         });

}  // namespace
}  // namespace cc::test
