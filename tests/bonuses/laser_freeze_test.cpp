// The laser and the freeze on the real level rig: the beam destroying every
// box it touches and nothing beside it, the freeze refused when nothing
// moves and holding a moving group until the bonus timer ends, the count of
// moving objects, and the announcement lines in both languages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bonuses/animator_boxes.h"
#include "bonuses/bonus_fixture.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/freeze.h"
#include "bonuses/laser.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/path/path_follower.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "platform/audio/audio_source.h"
#include "presentation/announcements.h"
#include "presentation/audio_control.h"
#include "presentation/hud.h"
#include "shooting/boxes_count.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/pool_balls.h"

namespace cc::test {
namespace {

constexpr const char* kLaser = "ButtonLaser";
constexpr const char* kFreeze = "ButtonStopMovingObjects";

std::string num(float v) { return std::to_string(v); }
std::string vec(glm::vec3 p) { return "[" + num(p.x) + ", " + num(p.y) + ", " + num(p.z) + "]"; }

// The rig with `extra` objects beside it and box units put into its groups.
std::string level(const std::string& units, const std::string& extra = "") {
    return R"({"objects": [{"template": "standard_level", "overrides": [)" + units + "]}" + extra + "]}";
}

std::string unit(const char* tmpl, glm::vec3 at) {
    return R"({"template": ")" + std::string(tmpl) + R"(", "name": ")" + tmpl + "_" + num(at.x) + "_" + num(at.z) +
           R"(", "position": )" + vec(at) + "}";
}

// Red units at `redAt`, and a far row of green ones so that the balls outlast a test.
std::string redAndFarGreen(const std::vector<glm::vec3>& redAt) {
    std::string reds, greens;
    for (glm::vec3 p : redAt) reds += (reds.empty() ? "" : ",") + unit("box_red", p);
    for (int i = 0; i < 20; ++i)
        greens += (greens.empty() ? "" : ",") + unit("box_green", {-10.0f + 1.1f * static_cast<float>(i), 0.5f, -28});
    return R"({"path": "allBoxes/#0", "children": [)" + reds + R"(]}, {"path": "allBoxes/#1", "children": [)" +
           greens + "]}";
}

// The beam's line in the world while the cannon is not turned: read off the rig.
void beamLine(glm::vec3& from, glm::vec3& along) {
    Harness h(gameAssets());
    loadBonusLevel(h, 1);
    GameObject* beam = CannonBallControl::LaserCannon.get().get();
    ASSERT_NE(beam, nullptr);
    from = beam->transform().position();
    along = glm::normalize(beam->transform().right());
}

void pressWhenUsable(Harness& h, const char* key) {
    h.stepSeconds(2.0);  // firing has begun and the stock button has refreshed
    ASSERT_TRUE(bonusButton(h, key).isInteractable());
    h.tap(bonusPath(key));
}

GameObject* boxOf(Harness& h, const std::string& unitName) {
    GameObject* u = h.engine().find(unitName);
    return u ? u->findChild("Box") : nullptr;
}

TEST(Laser, TheBeamDestroysEveryColourItTouchesAndNothingBesideIt) {
    glm::vec3 from(0.0f), along(0.0f, 0.0f, -1.0f);
    beamLine(from, along);
    // On shelves at the beam's height: one of each colour on the line, and a
    // second row a little to the side of it.
    const glm::vec3 side = glm::normalize(glm::cross(along, glm::vec3(0, 1, 0))) * 2.5f;
    const char* kinds[] = {"box_red", "box_green", "box_blue", "box_stone"};
    std::vector<std::string> onLine, beside;
    std::string groups, shelves;
    for (int g = 0; g < 4; ++g) {
        const glm::vec3 at = from + along * (8.0f + 2.5f * static_cast<float>(g));
        if (g) groups += ",";
        groups += R"({"path": "allBoxes/#)" + std::to_string(g) + R"(", "children": [)" + unit(kinds[g], at) + "," +
                  unit(kinds[g], at + side) + "]}";
        onLine.push_back(std::string(kinds[g]) + "_" + num(at.x) + "_" + num(at.z));
        beside.push_back(std::string(kinds[g]) + "_" + num((at + side).x) + "_" + num((at + side).z));
        for (glm::vec3 p : {at, at + side})
            shelves += R"(, {"name": "Shelf", "position": )" + vec(p - glm::vec3(0, 0.75f, 0)) +
                       R"(, "scale": [1.2, 0.5, 1.2], "components": [{"type": "BoxCollider"}]})";
    }
    Harness h(gameAssets());
    h.loadString(level(groups, shelves), "1");
    h.step();
    h.stepSeconds(2.0);  // the stock button has refreshed
    for (const std::string& name : onLine) ASSERT_NE(boxOf(h, name), nullptr) << name << " went before the laser";
    h.tap(bonusPath(kLaser));
    EXPECT_EQ(h.prefs().getInt(kLaser), 1);
    h.step(3);
    EXPECT_TRUE(CannonBallControl::LaserCannon->activeSelf());
    EXPECT_FALSE(poolBalls::GetPoolBalls->enabled());
    EXPECT_TRUE(AudioControl::AudioLaser->isPlaying());
    EXPECT_FALSE(AudioControl::AudioWaveBalls->gameObject().activeSelf());
    for (const std::string& name : onLine) EXPECT_EQ(boxOf(h, name), nullptr) << name << " is still there";
    for (const std::string& name : beside) EXPECT_NE(boxOf(h, name), nullptr) << name << " went, off the beam";
    h.step(10);
    EXPECT_EQ(BoxesCount::_BoxesCount, 4);

    // The bonus timer ends the beam and gives the stream back.
    const double pressedAt = h.engine().time().realTime;
    while (TimerControl::timer > 0 && h.engine().time().realTime - pressedAt < 20) h.step();
    h.step();
    EXPECT_FALSE(CannonBallControl::LaserCannon->activeSelf());
    EXPECT_TRUE(poolBalls::GetPoolBalls->enabled());
    // The hum loops: it must end with the beam.
    EXPECT_FALSE(AudioControl::AudioLaser->isPlaying());
    EXPECT_TRUE(AudioControl::AudioWaveBalls->gameObject().activeSelf());
    EXPECT_FALSE(h.obj(bonusPath(kLaser)).getComponent<LaserButton>()->enabled());
}

// A group whose deck slides along x, with a red box riding on it.
std::string movingGroup(const std::string& name, float x, bool animatorOn = true) {
    return R"(, {"name": ")" + name + R"(", "position": [)" + num(x) + R"(, 0.3, -14],
      "components": [{"type": "Animator", "controller": "ride_slide", "enabled": )" +
           (animatorOn ? "true" : "false") + R"(},
                     {"type": "AnimatorBoxesControl", "NameAnimation": "Move"}],
      "children": [{"name": "Deck", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
        "children": [{"name": "Slab", "scale": [2.2, 0.3, 2.2], "components": [{"type": "BoxCollider"}]}]}]})";
}

TEST(Freeze, WithNothingMovingItSaysSoAndSpendsNothing) {
    Harness h(gameAssets());
    AnimatorBoxesControl::AnimationIntObjects = 4;  // left over from an earlier level
    // Standing still: a group whose animator is off is not a moving object.
    h.loadString(level(redAndFarGreen({{4, 0.5f, -20}}),
                       movingGroup("Still", -5, false)),
                 "1");
    h.step();
    EXPECT_EQ(AnimatorBoxesControl::clampedCount(), 0);
    pressWhenUsable(h, kFreeze);
    h.stepSeconds(0.15);
    EXPECT_EQ(h.prefs().getInt(kFreeze), 2);
    EXPECT_TRUE(TextUIcontrol::tr->child(5)->activeSelf());
    EXPECT_FALSE(TextUIcontrol::tr->child(6)->activeSelf());
    EXPECT_FALSE(AnimatorBoxesControl::StopAnim);
    EXPECT_FALSE(h.obj(bonusPath(kFreeze)).getComponent<ButtonStopMovingObjects>()->enabled());
    EXPECT_FALSE(ImagesControl::tr->child(0)->activeSelf()) << "no bonus timer for a refused freeze";

    // Refused once, the button still works: a later press checks again.
    h.stepSeconds(2.5);
    h.tap(bonusPath(kFreeze));
    h.stepSeconds(0.05);
    EXPECT_TRUE(h.obj(bonusPath(kFreeze)).getComponent<ButtonStopMovingObjects>()->enabled());
}

TEST(Freeze, AMovingGroupStandsStillUntilTheTimerEndsAndThenMovesOn) {
    Harness h(gameAssets());
    const glm::vec3 boxAt{-6, 0.3f + 0.15f + 0.51f, -14};
    h.loadString(level(redAndFarGreen({boxAt}),
                       movingGroup("Moving", -6)),
                 "1");
    h.step();
    EXPECT_EQ(AnimatorBoxesControl::clampedCount(), 1);
    GameObject& deck = h.obj("Moving/Deck");
    Animator& animator = *h.obj("Moving").getComponent<Animator>();
    GameObject& box = *boxOf(h, "box_red_-6.000000_-14.000000");
    h.stepSeconds(2.0);
    // Boxes ride the deck: carried along, still on top of it.
    EXPECT_GT(deck.transform().position().x, -5.0f);
    EXPECT_NEAR(box.transform().position().x, deck.transform().position().x, 0.3f);
    EXPECT_GT(box.transform().position().y, 0.8f);

    h.tap(bonusPath(kFreeze));
    h.stepSeconds(0.15);
    EXPECT_EQ(h.prefs().getInt(kFreeze), 1);
    EXPECT_TRUE(AnimatorBoxesControl::StopAnim);
    EXPECT_TRUE(ButtonStopMovingObjects::StopAnimActiveProcess);
    EXPECT_TRUE(TextUIcontrol::tr->child(6)->activeSelf());
    EXPECT_TRUE(ImagesControl::tr->child(0)->activeSelf());
    h.stepSeconds(0.25);  // the group's next poll
    EXPECT_FALSE(animator.enabled);
    const glm::vec3 frozenAt = deck.transform().position();
    const double frozeAt = h.engine().time().realTime;
    while (TimerControl::timer > 0 && h.engine().time().realTime - frozeAt < 20) {
        h.step();
        ASSERT_EQ(deck.transform().position(), frozenAt) << "moved at " << h.engine().time().realTime - frozeAt;
    }
    h.step();
    EXPECT_FALSE(AnimatorBoxesControl::StopAnim);
    EXPECT_FALSE(ButtonStopMovingObjects::StopAnimActiveProcess);
    EXPECT_FALSE(h.obj(bonusPath(kFreeze)).getComponent<ButtonStopMovingObjects>()->enabled());
    h.stepSeconds(0.5);
    EXPECT_TRUE(animator.enabled);
    EXPECT_NE(deck.transform().position(), frozenAt);
}

// A press in the moment before the buttons grey out for a running bonus is
// refused without spending; the button must still work once that bonus ends.
TEST(Freeze, RefusedWhileATimedBonusRunsItCanBePressedAgainLater) {
    Harness h(gameAssets());
    h.loadString(level(redAndFarGreen({{4, 0.5f, -20}}), movingGroup("Moving", -6)), "1");
    h.step();
    h.stepSeconds(2.0);
    TimerControl::TimerActive = true;  // its first tick came, the buttons' refresh not yet
    h.tap(bonusPath(kFreeze));
    h.stepSeconds(0.15);
    EXPECT_EQ(h.prefs().getInt(kFreeze), 2);
    EXPECT_FALSE(AnimatorBoxesControl::StopAnim);
    EXPECT_FALSE(TextUIcontrol::tr->child(5)->activeSelf());
    TimerControl::TimerActive = false;
    h.stepSeconds(1.1);
    h.tap(bonusPath(kFreeze));
    h.stepSeconds(0.15);
    EXPECT_EQ(h.prefs().getInt(kFreeze), 1);
    EXPECT_TRUE(AnimatorBoxesControl::StopAnim);
}

TEST(Freeze, TheMovingObjectCountIsReadWithin0And10000) {
    struct Case {
        int stored, read;
    } cases[] = {{-7, 0}, {0, 0}, {3, 3}, {10000, 10000}, {10001, 10000}, {2000000000, 10000}};
    for (const Case& c : cases) {
        AnimatorBoxesControl::AnimationIntObjects = c.stored;
        EXPECT_EQ(AnimatorBoxesControl::clampedCount(), c.read) << c.stored;
        EXPECT_EQ(AnimatorBoxesControl::AnimationIntObjects, c.read) << c.stored;
    }
    // Each level starts its count afresh from whatever an earlier one left.
    Harness h(gameAssets());
    AnimatorBoxesControl::AnimationIntObjects = -40;
    h.loadString(level(redAndFarGreen({{4, 0.5f, -20}}),
                       movingGroup("A", -6) + movingGroup("B", 2) + movingGroup("Off", 6, false)),
                 "1");
    h.step();
    EXPECT_EQ(AnimatorBoxesControl::clampedCount(), 2);
}

TEST(Freeze, APathFollowingBombCarrierStopsUntilTheTimerEnds) {
    Harness h(gameAssets());
    h.loadString(level(redAndFarGreen({{4, 0.5f, -20}}),
                       R"(, {"name": "Path", "components": [{"type": "SplinePath", "points": [[-6, 1, -12], [6, 1, -12]]}]},
                          {"name": "Carrier", "components": [{"type": "Animator"},
                             {"type": "AnimatorBoxesControl", "SplineBool": true, "BombChildInt": 0}],
                           "children": [{"name": "Holder", "children": [{"name": "Bomb", "components": [
                             {"type": "PathFollower", "path": {"ref": "/Path"}, "followSpeed": 2,
                              "wrapMode": "PingPong"}]}]}]})"),
                 "1");
    h.step();
    PathFollower& follower = *h.obj("Carrier/Holder/Bomb").getComponent<PathFollower>();
    pressWhenUsable(h, kFreeze);
    h.stepSeconds(0.4);
    EXPECT_EQ(follower.followSpeed, 0.0f);
    const double heldAt = follower.distance();
    h.stepSeconds(5.0);
    EXPECT_EQ(follower.distance(), heldAt);
    while (TimerControl::timer > 0) h.step();
    h.stepSeconds(0.3);
    EXPECT_EQ(follower.followSpeed, 2.0f);
    h.stepSeconds(0.5);
    EXPECT_NE(follower.distance(), heldAt);
}

// A special-ball carrier only brings pickups in: it is not a moving object
// itself. A standing bomb it carries on its path follower is one, and the
// freeze holds that follower still.
TEST(Freeze, ASpecialBallCarrierIsNotCountedButTheBombOnItIs) {
    for (const bool withBomb : {false, true}) {
        SCOPED_TRACE(withBomb ? "carrying a bomb" : "carrying nothing");
        const std::string bomb = withBomb ? R"(, "children": [{"template": "bomb", "name": "Bomb"}])" : "";
        Harness h(gameAssets());
        h.loadString(level(redAndFarGreen({{4, 0.5f, -20}}),
                           R"(, {"name": "Path", "components": [{"type": "SplinePath",
                                  "points": [[-6, 6, -12], [6, 6, -12]]}]},
                              {"name": "StartSpecialBallsParent", "components": [{"type": "Animator"},
                                 {"type": "AnimatorBoxesControl", "BombChildInt": 0}],
                               "children": [{"name": "Holder", "children": [{"name": "Rider", "components": [
                                 {"type": "PathFollower", "path": {"ref": "/Path"}, "followSpeed": 2,
                                  "wrapMode": "PingPong"}])" + bomb + "}]}]}"),
                     "1");
        h.step();
        EXPECT_EQ(AnimatorBoxesControl::clampedCount(), withBomb ? 1 : 0);
        PathFollower& rider = *h.obj("StartSpecialBallsParent/Holder/Rider").getComponent<PathFollower>();
        h.stepSeconds(0.3);
        h.tap(bonusPath(kFreeze));
        h.stepSeconds(0.4);
        EXPECT_EQ(h.prefs().getInt(kFreeze), withBomb ? 1 : 2);
        EXPECT_EQ(TextUIcontrol::tr->child(5)->activeSelf(), !withBomb) << "Nothing moves here";
        EXPECT_EQ(TextUIcontrol::tr->child(6)->activeSelf(), withBomb) << "Motion frozen!";
        EXPECT_EQ(rider.followSpeed, withBomb ? 0.0f : 2.0f);
    }
}

namespace {
using Places = std::map<const GameObject*, glm::vec3>;

// Where the boxes and bombs of the level are now, by object.
Places boxesAndBombs(Harness& h) {
    Places at;
    for (const char* tag : {"redBoxes", "greenBoxes", "blueBoxes", "bomb"})
        for (GameObject* o : h.engine().findAllWithTag(tag)) at[o] = o->transform().position();
    return at;
}

// The parts of every animated object (decks, riders) and every bomb, where they are now.
Places carriersAndBombs(Harness& h) {
    Places at;
    std::vector<GameObject*> open;
    for (AnimatorBoxesControl* a : h.engine().liveBehavioursOf<AnimatorBoxesControl>()) open.push_back(&a->gameObject());
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        at[o] = o->transform().position();
        for (size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
    }
    for (GameObject* o : h.engine().findAllWithTag("bomb")) at[o] = o->transform().position();
    return at;
}

// Those of `before` that are somewhere else in `now`.
Places moved(const Places& before, const Places& now) {
    Places out;
    for (const auto& [o, p] : now) {
        auto it = before.find(o);
        if (it != before.end() && glm::length(p - it->second) > 0.03f) out[o] = p;
    }
    return out;
}
}  // namespace

// Every shipped level, before its first ball lands: whatever box or bomb
// moves on its own is counted, so the freeze takes it and holds it still; in
// a level where nothing moves the freeze says so and spends nothing.
TEST(Freeze, EveryShippedLevelCountsWhatMovesAndTheFreezeHoldsIt) {
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Harness h(gameAssets());
        h.load(std::to_string(n));
        h.stepSeconds(0.2);
        const Places early = boxesAndBombs(h);
        h.stepSeconds(0.7);
        const Places movers = moved(early, boxesAndBombs(h));
        EXPECT_EQ(AnimatorBoxesControl::clampedCount() > 0, !movers.empty());
        h.tap(bonusPath(kFreeze));
        h.stepSeconds(0.35);  // the freeze's check and the moving objects' next poll
        EXPECT_EQ(h.prefs().getInt(kFreeze), movers.empty() ? 2 : 1);
        EXPECT_TRUE(TextUIcontrol::tr->child(movers.empty() ? 5 : 6)->activeSelf());
        // What carries the boxes stands still (boxes on a deck that stopped dead may slide on a little).
        const Places held = carriersAndBombs(h);
        h.stepSeconds(0.7);  // the first ball is still in the air
        EXPECT_TRUE(moved(held, carriersAndBombs(h)).empty()) << "moves under the freeze";
    }
}

TEST(Announcements, EveryLineSpeaksTheDevicesLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> lines;  // by child index; line 3 comes from its caller
    } cases[] = {
        {"English", {"Firing again!", "Missed!", "Bomb bonus!", "", "Special balls!", "Nothing moves here",
                     "Motion frozen!"}},
        {"Russian", {"Снова огонь!", "Мимо!", "Бонус: бомба!", "", "Особые шары!", "Здесь ничто не движется",
                     "Движение остановлено!"}},
        {"Ukrainian", {"Firing again!", "Missed!", "Bomb bonus!", "", "Special balls!", "Nothing moves here",
                       "Motion frozen!"}},
    };
    for (const Case& c : cases) {
        Harness h(gameAssets());
        h.device().setSystemLanguage(c.language);
        loadBonusLevel(h, 1);
        GameObject& panel = *TextUIcontrol::tr.get();
        ASSERT_EQ(panel.childCount(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            if (c.lines[i].empty()) continue;
            TextUIcontrol::EnableTextUIFunc(static_cast<int>(i));
            h.step();
            EXPECT_TRUE(panel.child(i)->activeSelf());
            EXPECT_EQ(panel.child(i)->getComponent<Text>()->text, c.lines[i]) << c.language << " line " << i;
        }
    }
}

}  // namespace
}  // namespace cc::test
