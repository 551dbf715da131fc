#pragma once
// The starting wallet: a fresh install gets its coins the first time a scene
// with this behaviour starts.
#include "platform/core/behaviour.h"

namespace cc {

class PrefsControl : public Behaviour {
public:
    static constexpr int kFirstCoins = 500;
    static constexpr int kStartingGrant = 1500;

    void onStart() override;
};

}  // namespace cc
