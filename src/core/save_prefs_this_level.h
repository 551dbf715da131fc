#pragma once
// Level-side store chores at level start.
#include "platform/core/behaviour.h"

namespace cc {

class SavePrefsThisLevel : public Behaviour {
public:
    static constexpr int kGlobalBalls = 500;
    void onStart() override;
};

}  // namespace cc
