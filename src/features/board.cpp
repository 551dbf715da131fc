#include "features/board.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "features/match3_box.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_library.h"

namespace cc {

namespace {

// The colour groups of the box root, by the boxes' colour tags.
int censusGroupOf(const std::string& tag) {
    // The number serves twice, as the child index under CensusRoot and as the index into
    // CensusUnits, so both must keep the order red, green, blue.
    if (tag == "redBoxes") return 0;
    if (tag == "greenBoxes") return 1;
    if (tag == "blueBoxes") return 2;
    return -1;
}

// Empty when the template can be built (and, for a box, is one); the problem otherwise.
std::string templateProblem(const std::string& name, bool mustBeBox) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return {};
    try {
        std::unique_ptr<GameObject> copy = engine->scenes().buildTemplate(name);
        if (mustBeBox && !copy->getComponent<Boxes_Match_3>()) return "it has no Boxes_Match_3 on its root";
    } catch (const SceneError& e) {
        return e.what();
    }
    return {};
}

}  // namespace

std::string Board::checkData() const {
    if (witdh < 1 || height < 1)
        return "Board needs at least one column and one row (witdh " + std::to_string(witdh) + ", height " +
               std::to_string(height) + ")";
    if (Boxes.empty()) return "Board has no box templates (set \"Boxes\")";
    if (gameObject().childCount() != 0)
        return "Board must have no children of its own: it makes its boxes at load, and the falling rule counts them";
    for (const std::string& name : Boxes)
        if (std::string problem = templateProblem(name, true); !problem.empty())
            return "Board box template \"" + name + "\": " + problem;
    if (CensusRoot)
        for (const std::string& name : CensusUnits)
            if (std::string problem = templateProblem(name, false); !problem.empty())
                return "Board stand-in template \"" + name + "\": " + problem;
    return {};
}

GameObject* Board::boxAt(int x, int y) {
    const auto& cells = allBoxes.get();
    // On a board 3 wide and 4 high, (2, 3) is the last cell; (3, 0), (0, 4) and (-1, 0) all give
    // null, which Boxes_Match_3 relies on when it looks past an edge.
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= cells.size()) return nullptr;
    const auto& column = cells[static_cast<size_t>(x)];
    return static_cast<size_t>(y) < column.size() ? column[static_cast<size_t>(y)].get() : nullptr;
}

void Board::onCreate() {
    // The slot is shared by the class, so a tag and cell left standing in it could match a new box
    // and destroy it.
    TempTagName = std::string();
    TempVector3 = glm::vec3(0.0f);
    TempVector3PosY = glm::vec3(0.0f);
    allBoxes.get().clear();
    // The loader refuses such data; a board made in code says so and stays empty.
    if (witdh < 1 || height < 1 || Boxes.empty()) {
        spdlog::warn("Board: \"{}\" has no size or no box templates; it stays empty", gameObject().name());
        return;
    }
    auto& cells = allBoxes.get();
    cells.assign(static_cast<size_t>(witdh), std::vector<Handle<GameObject>>(static_cast<size_t>(height)));
    Transform& board = transform();
    // Column by column from the bottom row up: the falling rule relies on this child order.
    for (int x = 0; x < witdh; ++x)
        for (int y = 0; y < height; ++y) {
            // The upper bound is not drawn, as the direct indexing needs: three templates give 0,
            // 1 or 2.
            const std::string& pick = Boxes[static_cast<size_t>(engine().random().range(0, static_cast<int>(Boxes.size())))];
            const glm::vec3 cell(static_cast<float>(x), static_cast<float>(y), 0.0f);
            GameObject* box = engine().instantiate(pick, board.transformPoint(cell), glm::quat(1, 0, 0, 0), &gameObject());
            // The cell keeps its empty handle and the child order closes up. If (0, 1) fails, the
            // child before (0, 2) is (0, 0), two rows down, so (0, 2) later drops into the gap.
            if (!box) continue;
            // Exact whole numbers: the chain compares cells for equality.
            box->transform().setLocalPosition(cell);
            box->setName("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
            cells[static_cast<size_t>(x)][static_cast<size_t>(y)] = box;
            BoxInst = box;
            // Comes after the naming and placing, because the unit takes its name and position
            // from the box.
            addCensusUnit(*box);
        }
}

void Board::addCensusUnit(GameObject& box) {
    GameObject* root = CensusRoot.get();
    auto* match = box.getComponent<Boxes_Match_3>();
    // Only a box that can let its stand-in go may be counted, or the level could never be won.
    if (!root || !match) return;
    const int group = censusGroupOf(box.tag());
    GameObject* parent = group >= 0 ? root->child(static_cast<size_t>(group)) : nullptr;
    // A tag without a group gives -1 and so no parent, which ends the test before -1 is cast. A
    // blue box, group 2, needs a third child under the root and a third entry in CensusUnits.
    if (!parent || static_cast<size_t>(group) >= CensusUnits.size()) {
        spdlog::warn("Board: box \"{}\" tagged \"{}\" has no colour group under \"{}\"; it is not counted",
                     box.name(), box.tag(), root->name());
        return;
    }
    GameObject* unit = engine().instantiate(CensusUnits[static_cast<size_t>(group)], box.transform().position(),
                                            glm::quat(1, 0, 0, 0), parent);
    if (!unit) return;
    unit->setName("Board " + box.name());
    match->censusUnit = unit;
}

void BoardControl::onCreate() {
    tr = Handle<GameObject>(&gameObject());
    GameObject* first = gameObject().child(0);
    board = Handle<Board>(first ? first->getComponent<Board>() : nullptr);
}

}  // namespace cc

using cc::Board;
using cc::BoardControl;

CC_REGISTER_COMPONENT(Board) {
    t.field("witdh", &Board::witdh);
    t.field("height", &Board::height);
    t.field("Boxes", &Board::Boxes);
    t.field("CensusRoot", &Board::CensusRoot);
    t.field("CensusUnits", &Board::CensusUnits);
    t.check(&Board::checkData);
}

CC_REGISTER_COMPONENT(BoardControl) {}
