#pragma once
// Switches a hidden bird (child 0 of its object) on at a random moment: a
// draw every WaitTimer seconds, each with a one-in-ten chance; after the
// first success no further draw follows.
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class BirdRandom : public Behaviour {
public:
    int RandomEnableStartBird = 0;  // the last draw
    float WaitTimer = 1.0f;         // seconds between draws
    float Wait_1_sec = 1.0f;        // the wait the routine uses, made at start
    Handle<GameObject> tr;

    static constexpr int kDraws = 10;
    static constexpr int kWinningDraw = 5;

    void onStart() override;
    void RestartCorut();
    void StopCorut();

private:
    Routine RandomCorutine();
};

}  // namespace cc
