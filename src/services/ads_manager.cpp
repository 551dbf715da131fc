/*
 * Registers the advert components and their entry points by name; the routine here waits one frame
 * and does nothing else.
 */
#include "services/ads_manager.h"

#include "platform/core/registry.h"

namespace cc {

Routine AdsManager::WaitForAd() { co_await NextFrame{}; }

CC_REGISTER_COMPONENT(AdsManager) {
    t.field("WaitForAdSeconds", &AdsManager::WaitForAdSeconds);
    t.op("PlayAdsFunc", &AdsManager::PlayAdsFunc);
    t.op("AdFinished", &AdsManager::AdFinished);
}

CC_REGISTER_COMPONENT(AdsBetweenLevels) {}

}  // namespace cc
