#pragma once
// A count-down clock that ticks once per scaled second across scenes. It
// leaves the store alone: the present timer keeps its own countdown there, and
// a focus change must not wind the present back.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class GameTimer : public Behaviour {
public:
    static inline ClassWide<int> seconds{59};
    static inline ClassWide<int> minutes{59};

    void onStart() override;
    void RestartTimeUpdate();

private:
    Routine countDownRoutine();
};

}  // namespace cc
