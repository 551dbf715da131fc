#pragma once
// Menu-side store chores: re-arms the choose-a-cannon window for the next
// level, and the full reset bound to a button.
#include "platform/core/behaviour.h"

namespace cc {

class SavePrefsScript : public Behaviour {
public:
    int levelStars = 0;  // set in the scenes, read by nothing

    void onStart() override;
    // Erases every stored key: progress, wallet, stocks, timers and settings.
    void Sbros();
};

}  // namespace cc
