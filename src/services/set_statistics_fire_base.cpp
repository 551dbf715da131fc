#include "services/set_statistics_fire_base.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "services/statistics_records.h"
#include "services/statistics_sending.h"

namespace cc {

// With statistics off the behaviour stays idle: no key is written and nothing is counted.
void SetStatisticsFireBase::onCreate() {
    if (!statisticsOn()) return;
    NameNumber = drawPlayerNumber();
    NameNumberToString = std::to_string(NameNumber);
    const StatisticsDates d = rememberFirstVisit();
    date = d.date;
    FirstVisitDate = d.firstVisit;
}

void SetStatisticsFireBase::onStart() {
    if (!statisticsOn()) return;
    address_ = recordAddress(statisticsRoot(), date, FirstVisitDate, device().deviceName(), device().systemMemoryMb());
    urlSet = address_.stem;
    const std::string& scene = engine().sceneName();
    if (scene != NameScene.get()) RestartCountLevel = 0;
    SceneNumber = scene;
    LevelCountSetStatistics();
}

void SetStatisticsFireBase::LevelCountSetStatistics() {
    if (!statisticsOn()) return;
    RestartCountLevel = RestartCountLevel + 1;
    NameScene = engine().sceneName();
    spdlog::debug("Statistics: start {} of {}", RestartCountLevel.get(), NameScene.get());
    const LevelStatistics record = levelStatisticsNow(SceneNumber, statisticsClock(localNow()));
    PrefsStore& p = prefs();
    if (!p.hasKey(kUserNumberKey)) {
        p.setString(kUserNumberKey, NameNumberToString);
    } else if (RestartCountLevel != 1) {
        return;
    }
    sendStatistics(address_.forUser(p.getString(kUserNumberKey)), record);
}

CC_REGISTER_COMPONENT(SetStatisticsFireBase) { t.op("LevelCountSetStatistics", &SetStatisticsFireBase::LevelCountSetStatistics); }

}  // namespace cc
