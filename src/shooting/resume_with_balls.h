#pragma once
// The resume panel in the lose window: its child 0 is the window offering to
// go on with the bought balls.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class PlusBallsControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> ResumeWindow;

    void onCreate() override;
    // Bound to the resume window's button: the level gets the whole stock of
    // bought balls and the lose window closes.
    void ResumeGameWithPlusBonusBalls();
};

}  // namespace cc
