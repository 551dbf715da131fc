#pragma once
// Sends a button record when an instrumented button is pressed: at most 11 per button and
// scene load once the player number exists.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class ButtonSetStatistics : public Behaviour {
public:
    static constexpr int kMaxCountedPresses = 10;

    int TouchButton = 0;
    std::string date;
    std::string FirstVisitDate;

    static inline ClassWide<std::string> urlSet;
    static inline ClassWide<std::string> NameObject;

    void onCreate() override;
    void onStart() override;

    void ButtoSetStatisticsFunc();
};

}  // namespace cc
