#pragma once
// One box of a match-three board. A ball that touches it, or its destruction,
// writes the board's chain slot; every frame each box compares the slot with
// its own tag and cell and, when it is the recorded box's neighbour, goes
// after a delay that depends on its side. Every 0.5 s a box above a gap drops
// one row.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class Boxes_Match_3 : public Behaviour {
public:
    int boardX = 0, boardY = 0;
    Handle<GameObject> tr;
    // The start neighbours; kept for the scene's use, the chain reads the slot.
    Handle<GameObject> boardAllBoxesXminus, boardAllBoxesXplus, boardAllBoxesYminus, boardAllBoxesYplus;
    Handle<Boxes_Match_3> Boxes_Match_3Script;
    // The stand-in unit that counts this box in the level's census (set by the board).
    Handle<GameObject> censusUnit;
    float fallWait = 0.5f;

    // Delays by the box's side of the recorded box.
    static constexpr float kAboveDelay = 0.2f;
    static constexpr float kBelowDelay = 0.1f;
    static constexpr float kRightDelay = 0.07f;
    static constexpr float kLeftDelay = 0.3f;

    void onStart() override;
    void onFrame() override;
    void onContact(const Contact& contact) override;
    void onDestroy() override;

    // Starts one more falling loop.
    void RestartBoxMoveDownCoroutine();

    // The box's cell: its position in the board's space, in whole numbers.
    glm::vec3 cell() const;

private:
    Routine BoxMoveDown();
    void record() const;
    // The delay after which the recorded event destroys this box, or < 0.
    float chainDelay(const glm::vec3& recorded) const;
    void releaseCensusUnit();

    // The last slot and cell this box weighed, so a slot left standing is
    // not scheduled again on every frame.
    std::string seenTag_;
    glm::vec3 seenSlot_{0.0f};
    glm::vec3 seenCell_{0.0f};
    bool seen_ = false;
};

}  // namespace cc
