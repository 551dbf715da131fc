/*
 * Checks how boxes are counted from level start to the win window, on small scenes built as JSON
 * text. The scene builder and the Census fixture share one group order (red, green, blue, stone),
 * and tests use its index to find units and counters. A test destroys or moves a box, steps some
 * frames and reads the class-wide counts: the box goes first, its unit counts out a frame later,
 * and the last unit opens the win window. Those counts outlive a scene, so frame order and resets
 * matter. The closing tests use scenes of their own for wall pieces, a short-lived blink and the
 * knock-down goal.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_library.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "presentation/announcements.h"
#include "presentation/camera_effects.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/box_counters.h"
#include "shooting/boxes_count.h"
#include "shooting/colour_boxes.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Levels need the game's tags (box colours, knock-down boxes, the photo HUD).
std::string censusAssets() { return std::string(CC_TEST_FIXTURES) + "/census"; }

using nlohmann::json;

// The canvas animator goes to a state named after each trigger it gets.
const char* kCanvasController = R"({
  "parameters": [{"name": "MolniyaIconAnim", "type": "trigger"}],
  "default": "idle",
  "states": [{"name": "idle"}, {"name": "MolniyaIconAnim"}],
  "transitions": [{"from": "*", "to": "MolniyaIconAnim", "when": ["MolniyaIconAnim"]}]
})";

// Ties together the names that belong to one box colour, so scene and tests cannot drift apart.
struct ColourGroup {
    // Also names the group object and starts each unit's name, as in "redBoxes3".
    const char* tag;
    const char* behaviour;
    // Component type of the counter; with "Group" added it names the object that holds the
    // counter.
    const char* counter;
};
// The row number is the group index used throughout: in LevelSpec::counts, under allBoxes and in
// the colour cases. Reordering the rows changes what every test means.
const ColourGroup kGroups[] = {
    {"redBoxes", "DestroyRedBoxes", "redBoxesCountText"},
    {"greenBoxes", "DestroyGreenBoxes", "GreenBoxesCountText"},
    {"blueBoxes", "DestroyBlueBoxes", "BlueBoxesCountText"},
    {"stone", "DestroyStoneBoxes", "StoneBoxesCountText"},
};

// One box unit: the coloured box and its hidden ruins, which leave the unit when shown.
json unit(int group, int i, bool ruinsLeave = true) {
    json ruins = {{"name", "ruins"}, {"active", false}};
    // Without this component the ruins stay under the unit, which then keeps a child after its box
    // is gone.
    if (ruinsLeave) ruins["components"] = json::array({{{"type", "DeatrojObj"}}});
    // Units stand 2 apart in x and the box adds no offset, so unit 3 has its box and ruins at x =
    // 6.
    return {{"name", std::string(kGroups[group].tag) + std::to_string(i)},
            {"position", {i * 2.0, 0.5, -10.0}},
            {"components", json::array({{{"type", "ifDestroyChildrenObj"}}})},
            {"children",
             json::array({{{"name", "box"},
                           {"tag", kGroups[group].tag},
                           {"components", json::array({{{"type", kGroups[group].behaviour}}})}},
                          ruins})}};
}

struct LevelSpec {
    int counts[4] = {0, 0, 0, 0};  // red, green, blue, stone units
    // False leaves the ruins inside their unit, to check that such a unit is not counted twice.
    bool ruinsLeave = true;
};

// A level as the census needs it: the box root, the buttons panel with the win
// and lose windows, the HUD image group with the lightning icon, one counter per
// colour, the announcement lines, the sound object and the camera effects.
std::string level(const LevelSpec& spec) {
    json groups = json::array();
    // A colour without units still gets its empty group, because unitAt finds groups by child
    // index.
    for (int g = 0; g < 4; ++g) {
        json units = json::array();
        for (int i = 0; i < spec.counts[g]; ++i) units.push_back(unit(g, i, spec.ruinsLeave));
        groups.push_back({{"name", kGroups[g].tag}, {"children", units}});
    }
    // Counter g stands at x = 100 + 10 * g, so the green one is at 110, where the lightning is
    // expected to strike.
    json counters = json::array();
    for (int g = 0; g < 4; ++g)
        counters.push_back({{"name", std::string(kGroups[g].counter) + "Group"},
                            {"position", {100.0 + g * 10.0, 50.0, 0.0}},
                            {"children", json::array({{{"name", "count"},
                                                       {"components", json::array({{{"type", "Text"}},
                                                                                   {{"type", kGroups[g].counter}}})}}})}});
    // All lines start hidden; the colour clearing is expected to light the one at index 3.
    json lines = json::array();
    for (int i = 0; i < 5; ++i)
        lines.push_back({{"name", "line" + std::to_string(i)},
                         {"active", false},
                         {"components", json::array({{{"type", "Text"}}})}});
    // One source per clip under a common holder, each named after its clip.
    json sources = json::array();
    const char* clips[] = {"box_destroyed", "ball_hit", "explosion", "bird", "event_chime", "ball_stream", "laser_hum", "timer_tick"};
    for (const char* c : clips)
        sources.push_back({{"name", c}, {"components", json::array({{{"type", "AudioSource"}, {"clip", c}}})}});

    // The lightning is the last of five icons, and a test expects ImagesControl to hold exactly
    // this object.
    json icons = json::array();
    for (int i = 0; i < 5; ++i) icons.push_back({{"name", i == 4 ? "lightning" : "icon" + std::to_string(i)}});
    // The three numbers on ButtonsControl are child indices, so Win, Lose and Bonus must stay in
    // this order. Only the windows start hidden.
    json scene = {
        {"objects",
         json::array({
             {{"name", "allBoxes"}, {"components", json::array({{{"type", "BoxesCount"}}})}, {"children", groups}},
             {{"name", "Canvas"},
              {"components", json::array({{{"type", "Animator"}, {"controller", "census_canvas"}},
                                          {{"type", "AnimatorCanvasControl"}}})},
              {"children",
               json::array({
                   {{"name", "Buttons"},
                    {"components", json::array({{{"type", "ButtonsControl"},
                                                 {"WinButtonsInt", 0},
                                                 {"LooseButtonsInt", 1},
                                                 {"BonusButtonsInt", 2}}})},
                    {"children", json::array({{{"name", "Win"}, {"active", false}},
                                              {{"name", "Lose"}, {"active", false}},
                                              {{"name", "Bonus"}}})}},
                   {{"name", "HUD"},
                    {"components", json::array({{{"type", "ImagesControl"}}})},
                    {"children", json::array({{{"name", "timer"}, {"active", false}},
                                              {{"name", "icons"}, {"children", icons}},
                                              {{"name", "lost"}, {"active", false}},
                                              {{"name", "lostPhoto"}, {"active", false}},
                                              {{"name", "loadingAd"}, {"active", false}}})}},
                   {{"name", "Counters"}, {"children", counters}},
                   {{"name", "Announcements"},
                    {"components", json::array({{{"type", "TextUIcontrol"}}})},
                    {"children", lines}},
               })}},
             {{"name", "SoundsAndMusic"},
              {"components", json::array({{{"type", "AudioControl"}}})},
              {"children", json::array({{{"name", "Holder"}, {"children", sources}}})}},
             {{"name", "Camera"}, {"components", json::array({{{"type", "RotateEffectsCamera"}}})}},
         })}};
    return scene.dump();
}

// Loads a generated level and finds its objects by group and unit index. Tests look units up
// afresh, since a unit that was counted out is destroyed.
class Census : public ::testing::Test {
protected:
    // The level's canvas names this controller, so it has to be in the library before any scene
    // loads.
    Census() { h.engine().system<AnimationSystem>()->library().addController("census_canvas", kCanvasController); }

    // The one frame lets the components start, so the counts are filled in when this returns.
    // Tests with exact timings must allow for that frame.
    void load(const LevelSpec& spec) {
        h.loadString(level(spec), "CensusLevel");
        h.step();
    }
    // Gives null once the unit is gone, which tests use as proof; the group object itself must
    // exist.
    GameObject* unitAt(int group, int i) {
        GameObject* g = h.obj("allBoxes").child(static_cast<size_t>(group));
        return g->findChild(std::string(kGroups[group].tag) + std::to_string(i));
    }
    // Destroys a unit's coloured box, as a ball would.
    void hitBox(int group, int i) { h.engine().destroy(unitAt(group, i)->findChild("box")); }
    GameObject& win() { return *h.obj("Canvas/Buttons").findChild("Win"); }
    GameObject& lose() { return *h.obj("Canvas/Buttons").findChild("Lose"); }
    // A counter that reached zero leaves the HUD, so a missing group is an expected answer and
    // reads "<gone>".
    std::string counterText(int group) {
        GameObject* g = h.obj("Canvas/Counters").findChild(std::string(kGroups[group].counter) + "Group");
        return g ? g->child(0)->getComponent<Text>()->getText() : "<gone>";
    }
    // Counts over everything the silent backend has recorded so far, so the numbers add up within
    // a test.
    int plays(const std::string& clip) {
        const auto& all = h.engine().system<AudioSystem>()->nullBackend()->plays();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](auto& p) { return p.clip == clip; }));
    }
    Harness h{censusAssets()};
};

TEST_F(Census, TenRedBoxesAreCountedInAndShownOnTheRedCounter) {
    load({.counts = {10, 0, 0, 0}});
    EXPECT_EQ(BoxesCount::NameBoxes.get(), "allBoxes");
    // _BoxesCount is what is left and falls as units count out, StartCountBoxes keeps the opening
    // number, and RedBoxesCount covers one colour.
    EXPECT_EQ(BoxesCount::_BoxesCount, 10);
    EXPECT_EQ(BoxesCount::StartCountBoxes, 10);
    EXPECT_EQ(BoxesCount::RedBoxesCount, 10);
    EXPECT_EQ(BoxesCount::GreenBoxesCount, 0);
    EXPECT_EQ(counterText(0), "10");
    EXPECT_EQ(redBoxesCountText::textRedBoxesInt, 10);
    EXPECT_FALSE(win().activeSelf());

    // A ball destroys one box: the unit shows its ruins, counts itself out once and goes 0.2 s later.
    GameObject* unit = unitAt(0, 3);
    // A handle turns false when its object is destroyed, whereas the raw pointer could not be
    // tested after that.
    Handle<GameObject> unitHandle(unit);
    hitBox(0, 3);
    h.step();  // the box goes at the end of this frame
    EXPECT_EQ(plays("box_destroyed"), 1);
    // The colour's counter drops with the box itself, one frame before the total does.
    EXPECT_EQ(counterText(0), "9");
    h.step();  // the unit sees its box gone
    EXPECT_EQ(BoxesCount::_BoxesCount, 9);
    EXPECT_EQ(BoxesCount::StartCountBoxes, 10);
    // Ten objects bear this name, but only the hit unit's ruins are active; the position check
    // below confirms that the right one was found.
    GameObject* ruins = h.engine().find("ruins");
    ASSERT_NE(ruins, nullptr);
    Handle<GameObject> ruinsHandle(ruins);
    h.step(2);
    EXPECT_EQ(ruins->parent(), nullptr);  // detached from the unit, kept in place
    // Unit 3 stands at x = 3 * 2 = 6, and detaching must not move the ruins.
    EXPECT_EQ(ruins->transform().position(), glm::vec3(6.0f, 0.5f, -10.0f));
    // Counted out already, but its 0.2 s of remaining life are not over.
    EXPECT_TRUE(unitHandle);
    h.stepSeconds(0.2);
    EXPECT_FALSE(unitHandle);
    EXPECT_EQ(BoxesCount::RedBoxesCount, 9);  // recounted every frame
    EXPECT_EQ(BoxesCount::_BoxesCount, 9);
    EXPECT_TRUE(ruinsHandle);
    // The detached ruins clear themselves away too, within these 10 s.
    h.stepSeconds(10.0);
    EXPECT_FALSE(ruinsHandle);
    EXPECT_FALSE(win().activeSelf());
}

TEST_F(Census, StoneBoxesCountButHaveNoClearing) {
    load({.counts = {1, 0, 0, 2}});
    // One red and two stone boxes: stone counts towards the total like any colour.
    EXPECT_EQ(BoxesCount::_BoxesCount, 3);
    EXPECT_EQ(BoxesCount::StoneBoxesCount, 2);
    EXPECT_EQ(counterText(3), "2");
    hitBox(3, 0);
    // Two frames: the box goes at the end of the first, and its unit counts out in the second.
    h.step(2);
    EXPECT_EQ(BoxesCount::_BoxesCount, 2);
    EXPECT_EQ(counterText(3), "1");
    EXPECT_EQ(plays("box_destroyed"), 1);
}

TEST_F(Census, LastBoxRaisesTheCameraEffectAndOpensTheWinWindowInTheSameFrame) {
    struct Case {
        bool loseOpen;
        bool winExpected;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.loseOpen ? "lose window open" : "lose window closed");
        // Class-wide values survive a new scene. The raised camera flag from the first pass would
        // otherwise fail the second pass before its last box is hit.
        resetAllClassWide();
        load({.counts = {2, 0, 0, 0}});
        // An open lose window has to keep the win window shut, even though the last box still
        // counts out.
        lose().setActive(c.loseOpen);
        hitBox(0, 0);
        h.step(3);
        EXPECT_EQ(BoxesCount::_BoxesCount, 1);
        // One box is left, so the effect must not have been raised yet.
        EXPECT_FALSE(RotateEffectsCamera::LastBoxAnimBool);

        hitBox(0, 1);
        h.step();  // the last box goes at the end of this frame
        EXPECT_EQ(BoxesCount::_BoxesCount, 1);
        EXPECT_FALSE(win().activeSelf());
        h.step();  // its unit counts out and the census opens the win window at once
        EXPECT_EQ(BoxesCount::_BoxesCount, 0);
        EXPECT_TRUE(RotateEffectsCamera::LastBoxAnimBool);
        // The effect is aimed at the last unit, index 1, which stands at x = 1 * 2 = 2.
        EXPECT_EQ(RotateEffectsCamera::pos.get(), glm::vec3(2.0f, 0.5f, -10.0f));
        EXPECT_EQ(win().activeSelf(), c.winExpected);
        // A second later nothing may have changed, so a blocked win does not open late.
        h.stepSeconds(1.0);
        EXPECT_EQ(win().activeSelf(), c.winExpected);
    }
}

TEST_F(Census, ACounterAtZeroFiresTheLightningAndLeavesTheHud) {
    load({.counts = {1, 1, 0, 0}});
    GameObject& lightning = h.obj("Canvas/HUD/icons/lightning");
    EXPECT_EQ(ImagesControl::MolniyaObj.get().get(), &lightning);
    // The only green box, so the green count falls to zero while red stays at 1.
    hitBox(1, 0);
    h.step(2);
    EXPECT_EQ(counterText(1), "<gone>");
    // The icon jumps to the green counter's place, x = 100 + 1 * 10.
    EXPECT_EQ(lightning.transform().position(), glm::vec3(110.0f, 50.0f, 0.0f));
    // The controller has a state named after the trigger, so reaching it proves that the trigger
    // was fired.
    EXPECT_EQ(h.obj("Canvas").getComponent<Animator>()->currentStateName(), "MolniyaIconAnim");
    // The class-wide reference must not keep pointing at the counter that left.
    EXPECT_FALSE(GreenBoxesCountText::textGreenBoxes.get());
    EXPECT_EQ(counterText(0), "1");  // the red counter stays
}

// A replacement that never leaves its unit would leave the unit at its destroyed child
// count for 0.2 s; the unit must still be counted out only once.
TEST_F(Census, AUnitIsCountedOutOnceEvenIfItsReplacementStays) {
    load({.counts = {3, 0, 0, 0}, .ruinsLeave = false});
    hitBox(0, 0);
    // Runs past the unit's 0.2 s of remaining life, the time in which it could be counted again on
    // every frame.
    h.stepSeconds(0.5);
    // 3 - 1 = 2; repeated counting would fall lower and could even open the win window.
    EXPECT_EQ(BoxesCount::_BoxesCount, 2);
    EXPECT_EQ(unitAt(0, 0), nullptr);
    EXPECT_FALSE(win().activeSelf());
}

// A box knocked out of the level falls for ever; it counts out as if destroyed, so the level can still be won.
// One that only fell from a height stays.
TEST_F(Census, ABoxThatFellOutOfTheLevelCountsOut) {
    load({.counts = {2, 0, 0, 0}});
    // The boxes here have no rigid body, so each stays at the height it is given. At -29 the box
    // still counts, at -31 it does not, which puts the limit between them.
    unitAt(0, 0)->findChild("box")->transform().setPosition({0.0f, -29.0f, -10.0f});
    h.stepSeconds(1.0);
    EXPECT_EQ(BoxesCount::_BoxesCount, 2);
    unitAt(0, 1)->findChild("box")->transform().setPosition({2.0f, -31.0f, -10.0f});
    h.stepSeconds(1.0);
    EXPECT_EQ(BoxesCount::_BoxesCount, 1);
    EXPECT_EQ(unitAt(0, 1), nullptr);
    unitAt(0, 0)->findChild("box")->transform().setPosition({0.0f, -400.0f, -10.0f});
    h.stepSeconds(1.0);
    EXPECT_EQ(BoxesCount::_BoxesCount, 0);
    EXPECT_TRUE(win().activeSelf());
}

// One colour in one language, with the announcement expected for it.
struct ClearingCase {
    // Index into kGroups, from 0 to 2, since stone has no clearing.
    int group;
    const char* language;
    const char* text;
};

class ColourClearing : public Census, public ::testing::WithParamInterface<ClearingCase> {};

// Maps a group index to the flag that the one-colour ball raises. Stone has no flag and would fall
// through to the blue one, so pass only 0 to 2.
ClassWide<bool>& flagOf(int group) {
    switch (group) {
        case 0: return DestroyRedBoxes::redBoxesDelBool;
        case 1: return DestroyGreenBoxes::greenBoxesDelBool;
        default: return DestroyBlueBoxes::blueBoxesDelBool;
    }
}

// The one-colour ball raised a colour's flag: within a second of game time every box
// of that colour sees it, waits its own 1.5 to 2 s of real time and goes with the
// announcement in the device's language; the other colours stay.
TEST_P(ColourClearing, EveryBoxOfTheColourGoesWithTheAnnouncement) {
    const ClearingCase c = GetParam();
    // Set before loading, because the boxes already hold their announcement text after the first
    // frame.
    h.device().setSystemLanguage(c.language);
    LevelSpec spec;
    spec.counts[c.group] = 3;
    // A bystander of another colour: red, or green when red is under test. With the three boxes to
    // clear, the level holds four.
    const int other = c.group == 0 ? 1 : 0;
    spec.counts[other] = 1;
    load(spec);
    std::vector<float> delays;
    for (int i = 0; i < 3; ++i) {
        auto* box = unitAt(c.group, i)->findChild("box")->getComponent<ColourBoxBehaviour>();
        EXPECT_EQ(box->BoxDestroyText, c.text);
        EXPECT_GE(box->TimeDestroyBoxes, 1.5f);
        EXPECT_LE(box->TimeDestroyBoxes, 2.0f);
        delays.push_back(box->TimeDestroyBoxes);
    }
    // Each box draws its own delay, so the three must not all be equal.
    EXPECT_FALSE(std::all_of(delays.begin(), delays.end(), [&](float d) { return d == delays[0]; }));

    flagOf(c.group) = true;
    h.stepSeconds(0.6);  // the polls have seen the flag
    // The wait is in real time: it runs on with the game paused.
    h.engine().setTimeScale(0.0f);
    // 0.6 + 1.35 s plus the loading frame is just under 2 s, the earliest a box can go: a poll at
    // 0.5 s and a wait of 1.5 s.
    h.stepSeconds(1.35);
    EXPECT_EQ(BoxesCount::_BoxesCount, 4);
    EXPECT_FALSE(h.obj("Canvas/Announcements").child(3)->activeSelf());
    // Brings the total to about 2.65 s, past the latest case of 0.5 + 2 s.
    h.stepSeconds(0.7);
    h.engine().setTimeScale(1.0f);
    h.stepSeconds(0.3);  // the emptied units go 0.2 s of game time later
    EXPECT_EQ(BoxesCount::_BoxesCount, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(unitAt(c.group, i), nullptr);
    ASSERT_NE(unitAt(other, 0), nullptr);
    EXPECT_NE(unitAt(other, 0)->findChild("box"), nullptr);
    EXPECT_EQ(TextUIcontrol::ChildInt, 3);
    EXPECT_EQ(TextUIcontrol::PrintTextMessage.get(), c.text);
    GameObject* line = h.obj("Canvas/Announcements").child(3);
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(line->getComponent<Text>()->getText(), c.text);
    // Each of the three boxes sounds its own chime, though they share one announcement line.
    EXPECT_EQ(plays("event_chime"), 3);
    EXPECT_EQ(plays("box_destroyed"), 3);
    EXPECT_EQ(counterText(c.group), "<gone>");
}

// The texts are compared exactly, so spacing counts: the last one has no space before its
// exclamation mark, the others do.
INSTANTIATE_TEST_SUITE_P(
    ColoursAndLanguages, ColourClearing,
    ::testing::Values(ClearingCase{0, "English", "all red boxes destroyed !"},
                      ClearingCase{0, "Russian", "все красные боксы разрушены !"},
                      ClearingCase{1, "English", "all green boxes destroyed !"},
                      ClearingCase{1, "Russian", "все зелёные боксы разрушены !"},
                      ClearingCase{2, "English", "all the blue boxes are destroyed !"},
                      ClearingCase{2, "Russian", "все синие боксы разрушены!"}));

TEST_F(Census, NoBoxGoesBeforeTheEarliestDelay) {
    load({.counts = {0, 3, 0, 0}});
    DestroyGreenBoxes::greenBoxesDelBool = true;
    // The first poll is 0.5 s after start and the delay at least 1.5 s.
    h.stepSeconds(1.98);
    EXPECT_EQ(BoxesCount::_BoxesCount, 3);
    // About 2.6 s in all, past the longest wait of 0.5 + 2 s and the frame in which the units
    // count out.
    h.stepSeconds(0.6);
    EXPECT_EQ(BoxesCount::_BoxesCount, 0);
    EXPECT_TRUE(win().activeSelf());
}

TEST_F(Census, ABoxStartingLaterCancelsAPendingClearing) {
    load({.counts = {0, 2, 0, 0}});
    // A fourth argument-free unit with index 9, whose name cannot clash with units 0 and 1 of the
    // level.
    h.engine().scenes().addTemplate("greenUnit", json({{"object", unit(1, 9)}}).dump());
    DestroyGreenBoxes::greenBoxesDelBool = true;
    h.engine().instantiate("greenUnit", unitAt(1, 0)->parent());
    // The new box starts in this frame and lowers the flag, well before the first poll of the
    // older boxes at 0.5 s.
    h.step();
    EXPECT_FALSE(DestroyGreenBoxes::greenBoxesDelBool);
    EXPECT_EQ(BoxesCount::_BoxesCount, 3);
    // Longer than a poll and the longest wait together, so a clearing that was still pending would
    // show.
    h.stepSeconds(4.0);
    EXPECT_EQ(BoxesCount::_BoxesCount, 3);
}

TEST(SmallBoxBehaviours, WallPieceIsReleasedAndBlinkExpires) {
    Harness h{censusAssets()};
    h.loadString(R"({"objects": [
      {"name": "group", "components": [{"type": "Animator"}], "children": [
        {"name": "walls", "children": [
          {"name": "wall", "components": [{"type": "IfDestroyWall"}, {"type": "Rigidbody", "isKinematic": true}],
           "children": [{"name": "brick", "position": [1, 2, 0]},
                        {"name": "loose", "active": false, "position": [3, 0, 0]}]}]}]}]})");
    h.step();
    GameObject& wall = h.obj("group/walls/wall");
    auto* piece = wall.getComponent<IfDestroyWall>();
    // The animator sits two levels above the wall piece, on the group, and the piece has to find
    // it there.
    EXPECT_EQ(piece->GetAnimator.get(), h.obj("group").getComponent<Animator>());
    EXPECT_NE(piece->rb.get(), nullptr);
    // With both children in place the piece must do nothing.
    h.step(5);
    EXPECT_EQ(wall.childCount(), 2u);
    EXPECT_TRUE(h.obj("group").getComponent<Animator>()->enabled);

    h.engine().destroy(wall.findChild("brick"));
    h.step(2);
    // The brick was destroyed and the loose part was moved out to the scene root, so no child is
    // left.
    EXPECT_EQ(wall.childCount(), 0u);
    GameObject* loose = h.engine().find("loose");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->parent(), nullptr);
    // The parents all stand at the origin, so the loose part keeps its place when it is detached.
    EXPECT_EQ(loose->transform().position(), glm::vec3(3, 0, 0));
    EXPECT_FALSE(h.obj("group").getComponent<Animator>()->enabled);

    h.loadString(R"({"objects": [{"name": "blink", "components": [{"type": "DestroyBlink"}]}]})");
    Handle<GameObject> blink(&h.obj("blink"));
    h.step();  // starts here: 0.5 s to live
    // 0.45 s and then 0.55 s enclose the 0.5 s lifetime from both sides.
    h.stepSeconds(0.45);
    EXPECT_TRUE(blink);
    h.stepSeconds(0.1);
    EXPECT_FALSE(blink);
}

// Knock-down: boxes pushed into the goal trigger; every entry counts.
TEST(KnockDown, ABoxThatBouncesOutAndBackInCountsTwice) {
    Harness h{censusAssets()};
    h.loadString(R"({"objects": [
      {"name": "Buttons", "components": [{"type": "ButtonsControl", "WinButtonsInt": 0, "LooseButtonsInt": 1,
                                          "BonusButtonsInt": 2}],
       "children": [{"name": "Win", "active": false}, {"name": "Lose", "active": false}, {"name": "Bonus"}]},
      {"name": "HUD", "components": [{"type": "ImagesControl"}], "children": [{"name": "timer"}]},
      {"name": "SoundsAndMusic", "components": [{"type": "AudioControl"}], "children": [{"name": "Holder"}]},
      {"name": "PhotoUpdate", "components": [{"type": "SetActiveUpdateControl_PhotoLevel"}],
       "children": [{"name": "driver"}]},
      {"name": "Goal", "position": [0, 0, 0],
       "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
                      {"type": "KnockDownBoxesCount"}]},
      {"name": "Boxes", "components": [{"type": "KnockDownBoxesChildCount"}], "children": [
        {"name": "k0", "tag": "KnockDownBox", "position": [10, 0, 0],
         "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "k1", "tag": "KnockDownBox", "position": [20, 0, 0],
         "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}]},
      {"name": "stray", "position": [-10, 0, 0],
       "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}
    ]})");
    h.step();
    // The number of boxes is also the number of entries needed to win.
    EXPECT_EQ(KnockDownBoxesChildCount::KnockBoxesCount, 2);
    auto* goal = h.obj("Goal").getComponent<KnockDownBoxesCount>();
    GameObject& box = h.obj("Boxes/k0");
    GameObject& win = *h.obj("Buttons").findChild("Win");
    // Puts an object in place directly, then runs four frames so that physics can report it
    // entering or leaving the trigger. Gravity is off for these bodies, so they do not sink away
    // meanwhile.
    auto moveTo = [&](GameObject& o, glm::vec3 p) {
        o.transform().setPosition(p);
        h.step(4);
    };
    moveTo(h.obj("stray"), {0, 0, 0});  // untagged: not counted
    EXPECT_EQ(goal->KnockDownBoxCount, 0);
    // Cleared out of the goal first, so that it cannot push the tagged box about.
    moveTo(h.obj("stray"), {-10, 0, 0});
    moveTo(box, {0, 0, 0});
    EXPECT_EQ(goal->KnockDownBoxCount, 1);
    EXPECT_FALSE(win.activeSelf());
    // The box has to leave the trigger, or the next move would not be a new entry.
    moveTo(box, {10, 0, 0});
    moveTo(box, {0.2f, 0, 0});
    // Two entries by the same box reach the target of 2, although k1 never moved.
    EXPECT_EQ(goal->KnockDownBoxCount, 2);
    EXPECT_TRUE(win.activeSelf());
    // Winning also switches off the timer, the sound holder, the bonus buttons and the photo
    // level's driver.
    EXPECT_FALSE(h.obj("HUD").child(0)->activeSelf());
    EXPECT_FALSE(h.obj("SoundsAndMusic").child(0)->activeSelf());
    EXPECT_FALSE(h.obj("Buttons").findChild("Bonus")->activeSelf());
    EXPECT_FALSE(h.obj("PhotoUpdate").child(0)->activeSelf());
}

}  // namespace
}  // namespace cc::test
