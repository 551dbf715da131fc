// Bonus-ball pickups written once for both level kinds: each pays its own
// number of balls into its own pool and total, marks itself taken under its
// own keys, and only the standard one feeds and shows the resume reserve.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "features/plus_balls.h"
#include "platform/core/engine.h"
#include "platform/effects/text_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "photo/photo_pool.h"
#include "shooting/ball_pool.h"
#include "shooting/pool_balls.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// One row per level kind. The pools and the payout counter are held by reference, so the copies
// gtest makes of a row still read and write the live class-wide values.
struct PickupKind {
    const char* component;
    const BallPoolKind& own;
    const BallPoolKind& other;
    int ballsPerHit;
    const char* totalKey;
    bool feedsReserve;
    const char* pickupSuffix;
    const char* birdSuffix;
    const char* otherPickupSuffix;
    ClassWide<int>& payouts;
    // gtest finds this by argument-dependent lookup and prints the component name for a failing
    // row instead of its raw bytes.
    friend void PrintTo(const PickupKind& k, std::ostream* os) { *os << k.component; }
};

// The rows mirror each other: what is own in one is other in the other, and so are the pickup
// suffixes. In the first row the total key is the reserve key itself, so its total grows from
// whatever the reserve already holds.
const PickupKind kPickupKinds[] = {
    {"plusBalls", poolBalls::kKind, PoolBallsPhotoLevel::kKind, 5, "PrefsBallsCountPlusInt", true, "_", "_BirdPrefsKey",
     "_Photo", plusBalls::Payouts},
    {"PlusBallsPhotoLevel", PoolBallsPhotoLevel::kKind, poolBalls::kKind, 3, "PrefsBallsCountPlusInt_PhotoLevel", false,
     "_Photo", "_BirdPrefsKey_Photo", "_", PlusBallsPhotoLevel::Payouts},
};

// The scene name is the prefix of the taken keys: with "5" a standard pickup is marked under "5_"
// and a photo one under "5_Photo".
constexpr const char* kScene = "5";

// A still target at the origin (a "ball+" pickup or a bonus bird with its 3D
// text on child 2), the HUD's total and reserve texts, and nothing else.
std::string targetLevel(const char* component, const char* tag) {
    // c0 and c1 are there to put Label at child index 2. Reserve starts at "+0" so that a kind
    // which must leave it alone can be told from one that writes it.
    return std::string(R"({"objects": [
      {"name": "Target", "tag": ")") + tag + R"(", "components": [{"type": "SphereCollider", "radius": 0.6},
        {"type": ")" + component + R"(", "GetTextContBonusBalls": {"ref": "/Total"}}],
       "children": [{"name": "c0"}, {"name": "c1"}, {"name": "Label", "components": [{"type": "TextMesh"}]}]},
      {"name": "Total", "components": [{"type": "Text"}]},
      {"name": "Reserve", "components": [{"type": "Text", "text": "+0"}]}]})";
}

class BonusBallsKinds : public ::testing::TestWithParam<PickupKind> {
protected:
    // Preferences that should affect the target must be set before this call. The scene has no
    // canvas, so the static reserve text is pointed at this scene's own Text, before the first
    // frame runs.
    void load(const char* tag) {
        h.loadString(targetLevel(GetParam().component, tag), kScene);
        CanvasControl::GetTextPrefsBallsCountPlus = h.obj("Reserve").getComponent<Text>();
        h.step();
    }
    // A ball thrown at the target from 3 to its side.
    void throwBall() {
        // Without gravity the ball flies straight: the surfaces are 3 - 0.6 - 0.25 = 2.15 apart,
        // covered at 12 per second in about 0.18 s, well within the 0.4 s. The step after the
        // destroy lets it take effect before another throw.
        GameObject& ball = h.engine().createObject("Ball");
        ball.setTag("ball");
        ball.addComponent<SphereCollider>().setRadius(0.25f);
        RigidBody& body = ball.addComponent<RigidBody>();
        body.setUseGravity(false);
        ball.transform().setPosition(glm::vec3(3.0f, 0.0f, 0.0f));
        body.setVelocity(glm::vec3(-12.0f, 0.0f, 0.0f));
        h.stepSeconds(0.4);
        h.engine().destroy(&ball);
        h.step();
    }
    std::string text(const char* path) { return h.obj(path).getComponent<Text>()->getText(); }
    Harness h{gameAssets()};
};

TEST_P(BonusBallsKinds, APickupPaysItsOwnPoolAndTotalOnceAndStaysGoneUnderItsOwnKey) {
    const PickupKind& k = GetParam();
    h.prefs().setInt("PrefsBallsCountPlusInt", 12);
    // The key's presence marks a pickup as taken; its value of 0 does not matter.
    h.prefs().setInt(std::string(kScene) + k.otherPickupSuffix, 0);  // the other kind's pickup of this level was taken
    *k.own.BallsCount = 40;
    *k.other.BallsCount = 40;
    load("ball+");
    ASSERT_NE(h.engine().find("Target"), nullptr) << "the other kind's key removed the pickup";
    // The counter is class-wide, so the test compares against a copy taken before the hit rather
    // than expecting an absolute value.
    const int payouts = k.payouts;

    throwBall();
    EXPECT_EQ(h.engine().find("Target"), nullptr);
    EXPECT_EQ(k.own.BallsCount->get(), 40 + k.ballsPerHit);
    EXPECT_EQ(k.other.BallsCount->get(), 40);
    EXPECT_EQ(k.payouts - payouts, 1);
    EXPECT_EQ(text("Total"), "+" + std::to_string(k.ballsPerHit) + " balls");
    // From the seeded 12 the standard total becomes 17, while the photo total starts with no entry
    // and becomes 3.
    EXPECT_EQ(h.prefs().getInt(k.totalKey), (k.feedsReserve ? 12 : 0) + k.ballsPerHit);
    EXPECT_EQ(h.prefs().getInt("PrefsBallsCountPlusInt"), k.feedsReserve ? 17 : 12);
    EXPECT_EQ(text("Reserve"), k.feedsReserve ? "+17" : "+0");
    EXPECT_TRUE(h.prefs().hasKey(std::string(kScene) + k.pickupSuffix));

    // Same harness, so the preferences written by the hit carry over into this load.
    h.loadString(targetLevel(k.component, "ball+"), kScene);
    h.step(2);
    EXPECT_EQ(h.engine().find("Target"), nullptr) << "the pickup came back";
}

TEST_P(BonusBallsKinds, ABonusBirdPaysOnEveryHitAndIsGoneOnTheNextLoadUnderItsOwnKey) {
    const PickupKind& k = GetParam();
    *k.own.BallsCount = 10;
    load("bird");
    throwBall();
    throwBall();
    const std::string total = "+" + std::to_string(2 * k.ballsPerHit) + " balls";
    // Two hits take the pool from 10 to 20 for the standard kind and to 16 for the photo kind.
    EXPECT_EQ(k.own.BallsCount->get(), 10 + 2 * k.ballsPerHit);
    EXPECT_EQ(h.obj("Target/Label").getComponent<TextMesh>()->text, total);
    EXPECT_EQ(text("Total"), total);
    EXPECT_TRUE(h.prefs().hasKey(std::string(kScene) + k.birdSuffix));
    EXPECT_FALSE(h.prefs().hasKey(std::string(kScene) + k.pickupSuffix));

    h.loadString(targetLevel(k.component, "bird"), kScene);
    h.step(2);
    EXPECT_EQ(h.engine().find("Target"), nullptr) << "the bird came back";
}

// gtest accepts only letters, digits and underscores in these names, so a component name can serve
// as it is.
INSTANTIATE_TEST_SUITE_P(BothLevelKinds, BonusBallsKinds, ::testing::ValuesIn(kPickupKinds),
                         [](const auto& info) { return std::string(info.param.component); });

}  // namespace
}  // namespace cc::test
