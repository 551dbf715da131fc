#pragma once
// Where usage records go: a path under the database root that names the day, the
// player's first visit, the device, its memory and the player number, so the
// database groups records by day and by player.
#include <ctime>
#include <string>

namespace cc {

inline constexpr const char* kFirstVisitKey = "FirstVisitUser";
inline constexpr const char* kUserNumberKey = "UniqueUserNumber";
// The database root; empty (the default) sends nothing at all.
inline constexpr const char* kStatisticsUrlKey = "StatisticsUrl";

// "dd_MM_yyyy"
std::string statisticsDate(const std::tm& local);
// "hh:mm:ss" on a 12-hour clock without AM/PM (14:05:09 reads 02:05:09).
std::string statisticsClock(const std::tm& local);
std::tm localNow();

// The address up to the device memory. Each part is encoded where it enters the path; a root
// without a trailing '/' gets one, and a query on the root (an auth token) is kept aside for the end.
struct RecordAddress {
    std::string stem;   // root path + day + first visit + device + memory
    std::string query;  // "?auth=..." or empty
    // The whole address for a player number (empty when the player has none yet).
    std::string forUser(const std::string& userNumber) const;
};

RecordAddress recordAddress(const std::string& root, const std::string& day, const std::string& firstVisit,
                            const std::string& deviceName, int memoryMb);

}  // namespace cc
