#pragma once
// Sends a level record when a level scene starts: on the first start of a scene and again
// whenever another scene started in between, never for restarts in a row.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "services/statistics_address.h"

namespace cc {

class SetStatisticsFireBase : public Behaviour {
public:
    std::string urlSet;
    int NameNumber = 0;
    std::string NameNumberToString;
    std::string date;
    std::string FirstVisitDate;

    static inline ClassWide<std::string> SceneNumber;
    static inline ClassWide<int> RestartCountLevel{0};
    static inline ClassWide<std::string> NameScene;

    void onCreate() override;
    void onStart() override;

    void LevelCountSetStatistics();

private:
    RecordAddress address_;
};

}  // namespace cc
