#pragma once
// On a rope-box assembly (a box unit): on a device too weak for rope physics
// (under 8000 MB of memory, or 7 processors or fewer) the assembly is removed
// at start and taken out of the level's box count, so that the level can
// still be won without it.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

class RopeControl : public Behaviour {
public:
    static constexpr int kMinMemoryMb = 8000;
    static constexpr int kMinProcessors = 8;

    void onStart() override;
    // Whether this device can hang boxes on ropes.
    static bool strongEnough();

    // Scene-data rule: the assembly is a box unit, or the count would lose a
    // box it never had.
    std::string checkData() const;
};

}  // namespace cc
