#pragma once
// The 15-second count-down every timed bonus ends on.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class Text;

class TimerControl : public Behaviour {
public:
    static inline ClassWide<int> timer{15};
    static inline ClassWide<bool> TimerActive{false};
    static constexpr int kBonusSeconds = 15;

    void onActivate() override;

private:
    Routine countDown();
    void showSeconds();
    Handle<Text> timerText_;
};

}  // namespace cc
