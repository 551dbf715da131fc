// Match-three boards on the game's own box templates: chains by side and
// delay, what does not chain, falling into gaps, the random fill and its
// place in the census, and the data errors.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "features/board.h"
#include "features/match3_box.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_error.h"
#include "platform/physics/rigid_body.h"
#include "shooting/boxes_count.h"
#include "support/harness.h"

namespace cc {
namespace {

using test::Harness;

// Hand-placed board boxes under a grid parent, in the board's child order
// (column by column, bottom up). Each entry: name, colour, column, row.
struct Cell {
    const char* name;
    const char* colour;
    int x, y;
};

std::string gridScene(const std::vector<Cell>& cells) {
    std::string boxes;
    for (const Cell& c : cells) {
        if (!boxes.empty()) boxes += ",";
        boxes += R"({"template": "board_box_)" + std::string(c.colour) + R"(", "name": ")" + c.name +
                 R"(", "position": [)" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", 0]}";
    }
    return R"({"objects": [{"name": "Grid", "position": [0, 0.5, -8], "children": [)" + boxes + "]}]}";
}

bool alive(Harness& h, const std::string& name) { return h.engine().find("Grid/" + name) != nullptr; }

glm::vec3 cellOf(Harness& h, const std::string& name) {
    return h.obj("Grid/" + name).getComponent<Boxes_Match_3>()->cell();
}

// A ball of `colour` thrown from just in front of a box of the grid.
void throwBall(Harness& h, const std::string& colour, int x, int y) {
    GameObject* ball = h.engine().instantiate("ball_" + colour, glm::vec3(x, 0.5f + y, -6.8f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(ball, nullptr);
    ball->setActive(true);
    ball->getComponent<RigidBody>()->setVelocity({0.0f, 0.3f, -12.0f});
}

// Steps until `name` is gone; the seconds it took, or -1 when it outlives `limit`.
double secondsUntilGone(Harness& h, const std::string& name, double limit) {
    const double start = h.engine().time().time;
    while (h.engine().time().time - start < limit) {
        h.step();
        if (!alive(h, name)) return h.engine().time().time - start;
    }
    return -1.0;
}

TEST(Match3Chain, ABallOfAnotherColourTakesTwoTouchingBoxesPartnerFirst) {
    Harness h(test::gameAssets());
    h.loadString(gridScene({{"Hit", "red", 0, 0}, {"Partner", "red", 1, 0}, {"Other", "blue", 2, 0}}));
    h.step(2);
    throwBall(h, "green", 0, 0);
    int hitGone = -1, partnerGone = -1;
    for (int frame = 0; frame < 100 && (hitGone < 0 || partnerGone < 0); ++frame) {
        h.step();
        if (partnerGone < 0 && !alive(h, "Partner")) partnerGone = frame;
        if (hitGone < 0 && !alive(h, "Hit")) hitGone = frame;
    }
    ASSERT_GE(partnerGone, 0) << "the partner of the hit box survived";
    ASSERT_GE(hitGone, 0) << "the hit box survived its partner";
    EXPECT_LT(partnerGone, hitGone);
    EXPECT_TRUE(alive(h, "Other")) << "a box of another colour joined the chain";
}

TEST(Match3Chain, ALoneBoxSurvivesABallOfAnotherColourAndDiagonalsDoNotChain) {
    Harness h(test::gameAssets());
    // Red at (0, 0) and (1, 1) touch only at a corner; the blues between them
    // keep the red at (1, 1) from falling.
    h.loadString(gridScene({{"Red", "red", 0, 0}, {"BlueUp", "blue", 0, 1}, {"Blue", "blue", 1, 0},
                            {"Diagonal", "red", 1, 1}}));
    h.step(2);
    throwBall(h, "green", 0, 0);
    h.stepSeconds(1.5);
    EXPECT_TRUE(alive(h, "Red")) << "a lone box went to a ball of another colour";
    EXPECT_TRUE(alive(h, "Diagonal"));
    // Its own colour still takes it, and the corner neighbour stays.
    throwBall(h, "red", 0, 0);
    EXPECT_GT(secondsUntilGone(h, "Red", 1.0), 0.0);
    h.stepSeconds(1.0);
    EXPECT_TRUE(alive(h, "Diagonal")) << "diagonal neighbours chained";
}

struct SideCase {
    const char* side;
    int x, y;  // the partner's cell; the recorded box is at (1, 1)
    double delay;
};

class Match3Delay : public ::testing::TestWithParam<SideCase> {};

TEST_P(Match3Delay, ThePartnerGoesAfterTheDelayOfItsSide) {
    const SideCase& c = GetParam();
    Harness h(test::gameAssets());
    // A bottom row of stone-still blues holds the middle row in place.
    std::vector<Cell> cells = {{"B0", "blue", 0, 0}, {"B1", "blue", 1, 0}, {"B2", "blue", 2, 0}};
    cells.push_back({"Recorded", "red", 1, 1});
    cells.push_back({"Partner", "red", c.x, c.y});
    h.loadString(gridScene(cells));
    h.step(2);
    h.engine().destroy(&h.obj("Grid/Recorded"));
    h.step();  // the destruction writes the slot at the end of this frame
    const double gone = secondsUntilGone(h, "Partner", 1.0);
    EXPECT_NEAR(gone, c.delay, 0.025) << c.side;
}

INSTANTIATE_TEST_SUITE_P(Sides, Match3Delay,
                         ::testing::Values(SideCase{"above", 1, 2, Boxes_Match_3::kAboveDelay},
                                           SideCase{"right", 2, 1, Boxes_Match_3::kRightDelay},
                                           SideCase{"left", 0, 1, Boxes_Match_3::kLeftDelay}),
                         [](const auto& info) { return std::string(info.param.side); });

TEST(Match3Delay, ABoxBelowGoesAfterItsDelayToo) {
    Harness h(test::gameAssets());
    h.loadString(gridScene({{"Partner", "red", 0, 0}, {"Recorded", "red", 0, 1}}));
    h.step(2);
    h.engine().destroy(&h.obj("Grid/Recorded"));
    h.step();
    EXPECT_NEAR(secondsUntilGone(h, "Partner", 1.0), Boxes_Match_3::kBelowDelay, 0.025);
}

struct FallCase {
    const char* name;
    std::vector<Cell> cells;
    std::vector<const char*> destroyed;
    const char* watched;
    std::vector<int> rows;  // the watched box's row after each 0.5 s
};

class Match3Fall : public ::testing::TestWithParam<FallCase> {};

TEST_P(Match3Fall, BoxesAboveAGapDropOneRowEveryHalfSecondAndRestOnTheNext) {
    const FallCase& c = GetParam();
    Harness h(test::gameAssets());
    h.loadString(gridScene(c.cells));
    h.step();  // start hooks: the falling loops start now
    for (const char* name : c.destroyed) h.engine().destroy(&h.obj(std::string("Grid/") + name));
    // Just past the first tick of the loops, then one tick at a time.
    h.stepSeconds(0.25);
    for (size_t i = 0; i < c.rows.size(); ++i) {
        h.stepSeconds(0.5);
        EXPECT_EQ(cellOf(h, c.watched).y, static_cast<float>(c.rows[i])) << c.name << " after tick " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, Match3Fall,
    ::testing::Values(
        // Column 0: the box that becomes child 0 falls to the bottom row.
        FallCase{"column0",
                 {{"A", "red", 0, 0}, {"B", "green", 0, 1}, {"C", "blue", 0, 2}, {"D", "red", 0, 3}},
                 {"A", "B"},
                 "D",
                 {2, 1, 1, 1}},
        // Column 1 above a full column 0: its child k - 1 is another column's top.
        FallCase{"column1",
                 {{"A", "red", 0, 0}, {"B", "blue", 0, 1}, {"C", "blue", 1, 0}, {"D", "green", 1, 1},
                  {"E", "red", 1, 2}, {"F", "blue", 1, 3}},
                 {"C", "D"},
                 "F",
                 {2, 1, 1}},
        // A box resting on the next box of its column does not move.
        FallCase{"resting", {{"A", "red", 0, 0}, {"B", "green", 0, 1}, {"C", "blue", 0, 2}}, {}, "C", {2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the board

std::string boardScene(const std::string& boardFields, const std::string& extra = "") {
    return R"({"objects": [{"name": "Holder", "position": [-3, 0.5, -15], "components": [{"type": "BoardControl"}],
               "children": [{"name": "Board", "components": [{"type": "Board", )" +
           boardFields + R"(}])" + extra + R"(}]},
             {"name": "allBoxes", "components": [{"type": "BoxesCount"}],
              "children": [{"name": "Red"}, {"name": "Green"}, {"name": "Blue"}, {"name": "Stone"}]}]})";
}

const char* kThreeColours =
    R"("witdh": 7, "height": 10, "Boxes": ["board_box_red", "board_box_green", "board_box_blue"],
       "CensusRoot": {"ref": "/allBoxes"})";

std::vector<std::string> colourLayout(uint64_t seed) {
    Harness h(test::gameAssets(), seed);
    h.loadString(boardScene(kThreeColours));
    std::vector<std::string> tags;
    for (size_t i = 0; i < h.obj("Holder/Board").childCount(); ++i) tags.push_back(h.obj("Holder/Board").child(i)->tag());
    return tags;
}

TEST(Board, FillsEveryCellColumnByColumnFromTheLevelSeedAndCountsEachBoxInItsColour) {
    Harness h(test::gameAssets());
    h.loadString(boardScene(kThreeColours));
    h.step();
    GameObject& board = h.obj("Holder/Board");
    ASSERT_EQ(board.childCount(), 70u);
    std::map<std::string, int> perTag;
    for (int x = 0, i = 0; x < 7; ++x)
        for (int y = 0; y < 10; ++y, ++i) {
            GameObject* box = board.child(static_cast<size_t>(i));
            EXPECT_EQ(box->name(), "(" + std::to_string(x) + ", " + std::to_string(y) + ")");
            EXPECT_EQ(box->transform().localPosition(), glm::vec3(x, y, 0));
            EXPECT_EQ(Board::boxAt(x, y), box);
            ++perTag[box->tag()];
        }
    EXPECT_EQ(BoardControl::board.get().get(), board.getComponent<Board>());
    EXPECT_EQ(board.getComponent<Board>()->BoxInst.get(), board.child(69));
    // Each box has a stand-in in its colour's group, so the census and the
    // stream's colours see the board.
    EXPECT_EQ(static_cast<int>(h.obj("allBoxes/Red").childCount()), perTag["redBoxes"]);
    EXPECT_EQ(static_cast<int>(h.obj("allBoxes/Green").childCount()), perTag["greenBoxes"]);
    EXPECT_EQ(static_cast<int>(h.obj("allBoxes/Blue").childCount()), perTag["blueBoxes"]);
    EXPECT_EQ(BoxesCount::_BoxesCount, 70);
    EXPECT_GT(perTag["redBoxes"], 0);
    EXPECT_GT(perTag["greenBoxes"], 0);
    EXPECT_GT(perTag["blueBoxes"], 0);
}

TEST(Board, TheLevelSeedDecidesTheColours) {
    EXPECT_EQ(colourLayout(1), colourLayout(1));
    EXPECT_NE(colourLayout(1), colourLayout(2));
}

TEST(Board, ADestroyedBoxCountsOutOnceWithItsRuinsWhereItStood) {
    Harness h(test::gameAssets());
    h.loadString(boardScene(R"("witdh": 1, "height": 3, "Boxes": ["board_box_green"], "CensusRoot": {"ref": "/allBoxes"})"));
    h.step();
    ASSERT_EQ(BoxesCount::_BoxesCount, 3);
    GameObject& top = h.obj("Holder/Board/(0, 2)");
    const glm::vec3 where = top.transform().position();
    // The whole column is one group: one box destroyed takes the other two.
    h.engine().destroy(&top);
    h.stepSeconds(1.0);
    EXPECT_EQ(h.obj("Holder/Board").childCount(), 0u);
    EXPECT_EQ(BoxesCount::_BoxesCount, 0);
    bool ruinsThere = false;
    for (auto& r : h.engine().roots())
        if (r->name() == "Ruins" && glm::distance(r->transform().position(), where) < 0.01f) ruinsThere = true;
    EXPECT_TRUE(ruinsThere) << "no ruins where the top box stood";
}

struct BadBoard {
    const char* name;
    std::string fields;
    std::string extra;
    const char* problem;
};

class BoardData : public ::testing::TestWithParam<BadBoard> {};

TEST_P(BoardData, BadDataStopsTheLoadNamingTheBoard) {
    const BadBoard& c = GetParam();
    Harness h(test::gameAssets());
    try {
        h.loadString(boardScene(c.fields, c.extra), "boardlevel");
        FAIL() << "the board loaded";
    } catch (const SceneError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("object \"Board\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BoardData,
    ::testing::Values(
        BadBoard{"NoColumns", R"("witdh": 0, "height": 10, "Boxes": ["board_box_red"])", "", "witdh 0"},
        BadBoard{"NoRows", R"("witdh": 7, "height": 0, "Boxes": ["board_box_red"])", "", "height 0"},
        BadBoard{"NoTemplates", R"("witdh": 7, "height": 10, "Boxes": [])", "", "no box templates"},
        BadBoard{"UnknownTemplate", R"("witdh": 7, "height": 10, "Boxes": ["board_box_pink"])", "",
                 "\"board_box_pink\""},
        BadBoard{"NotABoardBox", R"("witdh": 7, "height": 10, "Boxes": ["box_red"])", "", "no Boxes_Match_3"},
        BadBoard{"OwnChildren", R"("witdh": 7, "height": 10, "Boxes": ["board_box_red"])",
                 R"(, "children": [{"name": "Decoration"}])", "no children of its own"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc
