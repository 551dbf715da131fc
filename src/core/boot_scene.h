#pragma once
// The boot scene at build index 0: it goes on to the main menu.
#include "platform/core/behaviour.h"

namespace cc {

class BootScene : public Behaviour {
public:
    int nextBuildIndex = 1;
    void onStart() override;
};

}  // namespace cc
