#pragma once
// A match-three board: a wall of boxes on a whole-number grid in the board's
// own space, filled at random from box templates when the level loads and
// never refilled. The boxes (Boxes_Match_3) meet through one shared slot that
// holds the last box hit or destroyed; every box of that tag touching it goes
// too, so a connected group of one colour falls to a single ball of any colour.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Board : public Behaviour {
public:
    int witdh = 0;   // columns, x = 0 .. witdh - 1
    int height = 0;  // rows, y = 0 .. height - 1
    // Box templates, each a coloured box carrying Boxes_Match_3 and its colour tag.
    std::vector<std::string> Boxes;
    Handle<GameObject> BoxInst;
    // The level's box root ("allBoxes" when not set): each box gets a stand-in
    // unit in its colour's group there, so that the census, the ball budget
    // and the stream's colours count the board like any other boxes.
    Handle<GameObject> CensusRoot;
    // Stand-in templates for the red, green and blue groups (0, 1, 2).
    std::vector<std::string> CensusUnits{"board_unit_red", "board_unit_green", "board_unit_blue"};

    // The box made for each cell, [x][y]; filled once and never updated.
    static inline ClassWide<std::vector<std::vector<Handle<GameObject>>>> allBoxes;
    // The chain slot: tag and board position of the last box hit or destroyed.
    static inline ClassWide<std::string> TempTagName;
    static inline ClassWide<glm::vec3> TempVector3{glm::vec3(0.0f)};
    static inline ClassWide<glm::vec3> TempVector3PosY{glm::vec3(0.0f)};

    void onCreate() override;

    // The cell of a box, [x][y], or none outside the grid.
    static GameObject* boxAt(int x, int y);

    // Scene-data rules: a size of at least one cell, templates to fill it
    // with, and no children of its own (the falling rule counts children).
    std::string checkData() const;

private:
    void addCensusUnit(GameObject& box);
};

// A handle to the board on its child 0, for the level's other behaviours.
class BoardControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<Board>> board;

    void onCreate() override;
};

}  // namespace cc
