#pragma once
// The present count-down clock: ticks once per scaled second across scenes,
// and leaves its reading in the store whenever the application is paused or
// resumed, where the present timer picks it up.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class GameTimer : public Behaviour {
public:
    static inline ClassWide<int> seconds{59};
    static inline ClassWide<int> minutes{59};

    void onStart() override;
    void onAppPause(bool paused) override;
    void RestartTimeUpdate();

private:
    Routine countDownRoutine();
};

}  // namespace cc
