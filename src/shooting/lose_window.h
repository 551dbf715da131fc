#pragma once
// The lose window: pauses the level shortly after it opens, holds the cannon,
// and offers the resume when enough bought balls are in stock; closing it
// lets the level go on.
#include "platform/core/behaviour.h"

namespace cc {

class IfLosing : public Behaviour {
public:
    float GetWaitForSeconds_0_5f = 0.3f;  // real seconds, before and after the pause

    // More bought balls than this earn the resume offer.
    static constexpr int kResumeThreshold = 10;
    // Scaled seconds from closing the window to firing again.
    static constexpr float kResumeDelay = 2.5f;

    void onActivate() override;
    void onDeactivate() override;

private:
    Routine loseRoutine();
};

}  // namespace cc
