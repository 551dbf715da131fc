#include "features/match3_box.h"

#include <cmath>

#include "features/board.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

namespace {
glm::vec3 wholeCell(const glm::vec3& p) { return {std::round(p.x), std::round(p.y), std::round(p.z)}; }
}  // namespace

// Rounded, not truncated: a pose written back by the physics world may sit a
// hair below the whole number.
glm::vec3 Boxes_Match_3::cell() const { return wholeCell(transform().localPosition()); }

void Boxes_Match_3::onStart() {
    const glm::vec3 c = cell();
    boardX = static_cast<int>(c.x);
    boardY = static_cast<int>(c.y);
    tr = Handle<GameObject>(&gameObject());
    Boxes_Match_3Script = Handle<Boxes_Match_3>(this);
    // Outside the grid boxAt is none, so the edges follow the board's own size.
    boardAllBoxesXminus = Board::boxAt(boardX - 1, boardY);
    boardAllBoxesXplus = Board::boxAt(boardX + 1, boardY);
    boardAllBoxesYminus = Board::boxAt(boardX, boardY - 1);
    boardAllBoxesYplus = Board::boxAt(boardX, boardY + 1);
    if (boardY != 0) RestartBoxMoveDownCoroutine();
}

void Boxes_Match_3::RestartBoxMoveDownCoroutine() { startRoutine(BoxMoveDown()); }

Routine Boxes_Match_3::BoxMoveDown() {
    for (;;) {
        co_await WaitSeconds{fallWait};
        const glm::vec3 c = cell();
        if (c.y == 0.0f) continue;
        GameObject* board = gameObject().parent();
        const int k = gameObject().siblingIndex();
        // Child k - 1 is the box made just before this one that still stands:
        // the next one down in this column, or the top of an earlier column.
        GameObject* before = board && k > 0 ? board->child(static_cast<size_t>(k - 1)) : nullptr;
        if (before) {
            const glm::vec3 b = wholeCell(before->transform().localPosition());
            if (c.y - b.y == 1.0f && b.x == c.x) continue;
        }
        transform().setLocalPosition({c.x, c.y - 1.0f, 0.0f});
    }
}

void Boxes_Match_3::record() const {
    Board::TempTagName = gameObject().tag();
    Board::TempVector3 = cell();
}

float Boxes_Match_3::chainDelay(const glm::vec3& t) const {
    const glm::vec3 p = cell();
    if (t.x == p.x && t.y == p.y - 1.0f) return kAboveDelay;
    if (t.x == p.x && t.y == p.y + 1.0f) return kBelowDelay;
    if (t.x == p.x - 1.0f && t.y == p.y) return kRightDelay;
    if (t.x == p.x + 1.0f && t.y == p.y) return kLeftDelay;
    return -1.0f;
}

void Boxes_Match_3::onFrame() {
    if (gameObject().tag() != Board::TempTagName.get()) return;
    const glm::vec3 slot = Board::TempVector3;
    const glm::vec3 here = cell();
    // A slot weighed before from the same cell would only schedule again a
    // destruction that is already due earlier.
    if (seen_ && seenTag_ == Board::TempTagName.get() && seenSlot_ == slot && seenCell_ == here) return;
    seen_ = true;
    seenTag_ = Board::TempTagName;
    seenSlot_ = slot;
    seenCell_ = here;
    const float delay = chainDelay(slot);
    if (delay >= 0.0f) engine().destroy(&gameObject(), delay);
}

void Boxes_Match_3::onContact(const Contact& contact) {
    // Any ball: the colour matters only to the ball's own rule.
    if (contact.object && contact.object->tag() == "ball") record();
}

void Boxes_Match_3::onDestroy() {
    // The whole board going (the level unloading) sets nothing off.
    GameObject* board = gameObject().parent();
    if (board && board->isDestroyPending()) return;
    record();
    Board::TempVector3PosY = transform().position();
    releaseCensusUnit();
}

void Boxes_Match_3::releaseCensusUnit() {
    GameObject* unit = censusUnit.get();
    if (!unit) return;
    // The stand-in shows its ruins where the box was; losing its held child counts it out.
    unit->transform().setPosition(transform().position());
    if (GameObject* held = unit->child(0)) engine().destroy(held);
}

}  // namespace cc

using cc::Boxes_Match_3;
CC_REGISTER_COMPONENT(Boxes_Match_3) {
    t.field("fallWait", &Boxes_Match_3::fallWait);
    t.op("RestartBoxMoveDownCoroutine", &Boxes_Match_3::RestartBoxMoveDownCoroutine);
}
