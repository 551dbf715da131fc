#include "bonuses/rewarded_ads.h"

#include <spdlog/spdlog.h>

namespace cc::rewardedAds {

// Without an advertising service nothing is ever ready; the buttons then take
// their no-connection path.
void initialise(const std::string&) {}
bool ready(const std::string&) { return false; }
bool hasShowableContent(const std::string&) { return false; }
void show(const std::string& placement, std::function<void(AdResult)> done) {
    spdlog::info("Ads: no advertising service; \"{}\" is not shown", placement);
    if (done) done(AdResult::Failed);
}

}  // namespace cc::rewardedAds
