#include "services/button_set_statistics.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "services/statistics_address.h"
#include "services/statistics_records.h"
#include "services/statistics_sending.h"

namespace cc {

void ButtonSetStatistics::onCreate() {
    if (!statisticsOn()) return;
    const StatisticsDates d = rememberFirstVisit();
    date = d.date;
    FirstVisitDate = d.firstVisit;
}

// The player number as it stands now: a button of a scene that started before it existed
// posts under an empty one.
void ButtonSetStatistics::onStart() {
    if (!statisticsOn()) return;
    urlSet = recordAddress(statisticsRoot(), date, FirstVisitDate, device().deviceName(), device().systemMemoryMb())
                 .forUser(prefs().getString(kUserNumberKey));
}

void ButtonSetStatistics::ButtoSetStatisticsFunc() {
    if (!statisticsOn()) return;
    NameObject = gameObject().name();
    ButtonStatistics record{NameObject, statisticsClock(localNow())};
    PrefsStore& p = prefs();
    if (p.hasKey(kUserNumberKey)) {
        if (TouchButton > kMaxCountedPresses) return;
        ++TouchButton;
    } else {
        p.setString(kUserNumberKey, std::to_string(drawPlayerNumber()));
    }
    sendStatistics(urlSet, record);
}

CC_REGISTER_COMPONENT(ButtonSetStatistics) { t.op("ButtoSetStatisticsFunc", &ButtonSetStatistics::ButtoSetStatisticsFunc); }

}  // namespace cc
