#include "services/statistics_sending.h"

#include <random>

#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "services/statistics_address.h"

namespace cc {

std::string statisticsRoot() {
    const std::string& fromCommandLine = StatisticsSetting::RootFromCommandLine.get();
    if (!fromCommandLine.empty()) return fromCommandLine;
    PrefsStore* store = currentPrefs();
    return store ? store->getString(kStatisticsUrlKey) : std::string();
}

bool statisticsOn() { return !statisticsRoot().empty(); }

int drawPlayerNumber() {
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 999999)(gen);
}

StatisticsDates rememberFirstVisit() {
    StatisticsDates d;
    d.date = statisticsDate(localNow());
    PrefsStore& p = prefs();
    if (!p.hasKey(kFirstVisitKey)) p.setString(kFirstVisitKey, d.date);
    d.firstVisit = p.getString(kFirstVisitKey);
    return d;
}

}  // namespace cc
