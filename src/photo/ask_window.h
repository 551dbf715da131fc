#pragma once
// The window that asks whether to change the picture of the photo boxes: the
// game stops a second after it shows and goes on when it closes.
#include "platform/core/behaviour.h"

namespace cc {

class AskWindowChangeUserTextureControl : public Behaviour {
public:
    float pauseAfter = 1.0f;  // scaled seconds, so the level is seen before it stops

    void onStart() override;
    void onDeactivate() override;

private:
    Routine pauseSoon();
};

}  // namespace cc
