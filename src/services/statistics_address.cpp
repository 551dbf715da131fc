#include "services/statistics_address.h"

#include <cstdio>

#include "platform/core/percent_encode.h"

namespace cc {

std::string statisticsDate(const std::tm& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d_%02d_%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    return text;
}

std::string statisticsClock(const std::tm& t) {
    const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, t.tm_min, t.tm_sec);
    return text;
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string RecordAddress::forUser(const std::string& userNumber) const {
    return stem + percentEncode(" | UserID | ") + percentEncode(userNumber) + ".json" + query;
}

RecordAddress recordAddress(const std::string& root, const std::string& day, const std::string& firstVisit,
                            const std::string& deviceName, int memoryMb) {
    RecordAddress a;
    const std::size_t q = root.find('?');
    std::string base = root.substr(0, q);
    if (q != std::string::npos) a.query = root.substr(q);
    if (base.empty() || base.back() != '/') base += '/';
    // The '/' after the day is the one separator that must stay a path step.
    a.stem = base + percentEncode(day) + "/" + percentEncode(" First Visit - ") + percentEncode(firstVisit) +
             percentEncode(" Name Device - ") + percentEncode(deviceName) +
             percentEncode(" | systemMemorySize - ") + std::to_string(memoryMb);
    return a;
}

}  // namespace cc
