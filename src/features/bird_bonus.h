#pragma once
// Counts the ball hits on a bird down on the 3D text above it (child 2):
// "осталось 14", 13, ... 0, and then it stays at 0.
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class TextMesh;

class BirdBonus : public Behaviour {
public:
    int _BirdCountDamage = 15;
    Handle<TextMesh> GetTextMesh;
    Handle<GameObject> tr;

    static constexpr int kHits = 15;
    static constexpr size_t kTextChild = 2;
    static constexpr const char* kLeftText = "осталось ";

    void onStart() override;
    void onContact(const Contact& contact) override;
};

}  // namespace cc
