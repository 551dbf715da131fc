#pragma once
// The one way usage records leave the game: to the configured database root, through the
// installed REST client, never waited on. With no root set nothing is sent at all.
#include <string>

#include "platform/core/class_wide.h"
#include "platform/services/rest_client.h"

namespace cc {

struct StatisticsSetting {
    // --stats-url; when empty the store key decides.
    static inline ClassWide<std::string> RootFromCommandLine;
};

// The database root in force: the command line's, else the store's; empty means off.
std::string statisticsRoot();
bool statisticsOn();

// A fresh player number: uniform in [0, 1000000), from the system's entropy (never the game's
// seeded random, so play stays reproducible).
int drawPlayerNumber();

// Today as the record address and the first-visit key want it; stores the first visit when missing.
struct StatisticsDates {
    std::string date;
    std::string firstVisit;
};
StatisticsDates rememberFirstVisit();

template <class Record>
void sendStatistics(const std::string& address, const Record& record) {
    if (RestClient* client = currentRest()) (void)post(*client, address, record);
}

}  // namespace cc
