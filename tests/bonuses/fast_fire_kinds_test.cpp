// Fast fire written once for both level kinds: the button and the pickup run
// with each kind's values, their calls on the pool watched (and passed on),
// so that each row in which the kinds differ shows.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "bonuses/bonus_timer.h"
#include "bonuses/fast_fire.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// What the shared code asked of the pool, and how the button stood then.
struct PoolCalls {
    int fastFire = 0, normalRate = 0;
    bool greyAtFastFire = false, greyAtNormalRate = false;
};
PoolCalls calls;
Button* watched = nullptr;
FastFireButtonKind realButton{}, watchedButton{};
FastFirePickupKind realPickup{}, watchedPickup{};

bool grey() { return watched && !watched->interactable; }
void buttonFastFire() {
    ++calls.fastFire;
    calls.greyAtFastFire = grey();
    realButton.fastFire();
}
void buttonNormalRate() {
    ++calls.normalRate;
    calls.greyAtNormalRate = grey();
    realButton.normalRate();
}
void pickupHit() {
    ++calls.fastFire;
    realPickup.hit();
}
void pickupNormalRate() {
    ++calls.normalRate;
    realPickup.normalRate();
}

struct FastFireKindCase {
    const char* name;
    const FastFireButtonKind& button;
    const FastFirePickupKind& pickup;
    ClassWide<int>& ownTimer;
    ClassWide<int>& otherTimer;
    bool photo;
};

// Failures name the kind rather than its bytes.
void PrintTo(const FastFireKindCase& k, std::ostream* os) { *os << k.name; }

const FastFireKindCase kFastFireKinds[] = {
    {"Standard", FrequencyBallsButton::kKind, StartSpecialBallFrequency::kKind, TimerControl::timer,
     TimerControl_PhotoLevel::timer, false},
    {"Photo", FrequencyBallsButton_PhotoLevel::kKind, StartSpecialBallFrequencyPhotoLevel::kKind,
     TimerControl_PhotoLevel::timer, TimerControl::timer, true},
};

class FastFireKinds : public ::testing::TestWithParam<FastFireKindCase> {
protected:
    void SetUp() override {
        calls = {};
        watched = nullptr;
        realButton = watchedButton = GetParam().button;
        watchedButton.fastFire = &buttonFastFire;
        if (realButton.normalRate) watchedButton.normalRate = &buttonNormalRate;
        realPickup = watchedPickup = GetParam().pickup;
        watchedPickup.hit = &pickupHit;
        watchedPickup.normalRate = &pickupNormalRate;
    }
};

constexpr const char* kHud = R"({"name": "Hud", "components": [{"type": "ImagesControl"}],
                                 "children": [{"name": "BonusTimer", "active": false}]})";

TEST_P(FastFireKinds, TheButtonGreysOnTheSideOfThePoolCallItsKindSaysAndEndsOnItsOwnTimer) {
    const FastFireKindCase& k = GetParam();
    Harness h(gameAssets());
    k.ownTimer = 15;
    k.otherTimer = 15;
    h.prefs().setInt("ButtonFrequencyBalls", 1);  // freed, the button is usable as its stock allows
    h.loadString(std::string(R"({"objects": [)") + kHud + R"(, {"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "ButtonFrequencyBalls", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                                     {"type": "Button"}]}]}]})");
    h.step();
    GameObject& object = h.obj("Canvas/ButtonFrequencyBalls");
    watched = object.getComponent<Button>();
    auto& fast = object.addComponent<FastFireButton>(watchedButton);
    EXPECT_EQ(calls.fastFire, 1);
    EXPECT_EQ(calls.greyAtFastFire, k.photo) << "the pool call came on the wrong side of the greying";
    EXPECT_FALSE(watched->interactable);
    EXPECT_TRUE(h.obj("Hud").child(0)->activeSelf()) << "the bonus timer is not shown";

    k.otherTimer = 0;
    h.step();
    EXPECT_TRUE(fast.enabled()) << "ended on the other kind's timer";
    k.ownTimer = 0;
    h.step();
    EXPECT_FALSE(fast.enabled());
    EXPECT_TRUE(watched->interactable);
    // The standard pool goes back to its rate by itself; the photo button does it, before freeing itself.
    EXPECT_EQ(calls.normalRate, k.photo ? 1 : 0);
    EXPECT_EQ(calls.greyAtNormalRate, k.photo);
}

// A ball falls on the pickup; what the hit and the end do is the kind's.
TEST_P(FastFireKinds, ThePickupTakesItsPartsHitsAndEndsAsItsKindSays) {
    const FastFireKindCase& k = GetParam();
    Harness h(gameAssets());
    k.ownTimer = 15;
    k.otherTimer = 15;
    h.loadString(std::string(R"({"objects": [)") + kHud + R"(,
        {"name": "FastFire", "components": [{"type": "SphereCollider", "radius": 0.5}],
         "children": [{"name": "Glow"}, {"name": "Burst", "active": false}]},
        {"name": "Ball", "tag": "ball", "position": [0, 1.5, 0], "scale": [0.4, 0.4, 0.4],
         "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "mass": 1}]}]})");
    GameObject& object = h.obj("FastFire");
    auto& pickup = object.addComponent<FastFirePickup>(watchedPickup);
    h.step();
    ASSERT_NE(pickup.sphereCollider.get(), nullptr);
    // A collider put on after the start is found only by a kind that looks at each activation.
    object.addComponent<SphereCollider>();
    object.setActive(false);
    pickup.sphereCollider.reset();
    object.setActive(true);
    EXPECT_EQ(pickup.sphereCollider.get() != nullptr, k.photo);

    for (int i = 0; i < 200 && pickup.oneToch; ++i) h.step();
    ASSERT_FALSE(pickup.oneToch) << "the ball never touched the pickup";
    EXPECT_EQ(calls.fastFire, 1);
    EXPECT_TRUE(object.child(1)->activeSelf());
    EXPECT_TRUE(h.obj("Hud").child(0)->activeSelf());
    h.stepSeconds(1.05);
    EXPECT_EQ(object.activeSelf(), k.photo) << "the standard pickup goes a second after the hit, the photo one stays";

    object.setActive(true);
    k.otherTimer = 0;
    h.step();
    EXPECT_EQ(calls.normalRate, 0) << "ended on the other kind's timer";
    k.ownTimer = 0;
    h.step();
    EXPECT_EQ(calls.normalRate, 1);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(h.obj("Hud").child(0)->activeSelf(), k.photo) << "only the standard pickup hides the bonus timer";
}

INSTANTIATE_TEST_SUITE_P(BothLevelKinds, FastFireKinds, ::testing::ValuesIn(kFastFireKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc::test
