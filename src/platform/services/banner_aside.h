#pragma once
// Marks a panel the house banner steps aside for: while any such panel is open (a menu's
// settings, question, market or present) the banner leaves the top of the screen, as it does
// over a paused game.
#include "platform/core/behaviour.h"

namespace cc {

class BannerAside : public Behaviour {
public:
    // The engine deactivates a panel before it destroys it, also with its scene: each open is closed once.
    void onActivate() override { ++open_; }
    void onDeactivate() override { --open_; }

    // Some marked panel is open now.
    static bool anyOpen() { return open_ > 0; }

private:
    static inline int open_ = 0;
};

}  // namespace cc
